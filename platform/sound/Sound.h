#pragma once
// The multimedia call that plays a sound file, over Qt Multimedia. A machine without an
// audio output plays nothing and says nothing.
#include <functional>
#include <QString>

namespace win {

inline constexpr unsigned SND_SYNC = 0x0000;
inline constexpr unsigned SND_ASYNC = 0x0001;     // return at once, play in the background
inline constexpr unsigned SND_NODEFAULT = 0x0002; // no default sound when the file fails
inline constexpr unsigned SND_NOSTOP = 0x0010;    // give up when a sound is already playing

// Plays the wave file at the Windows path. Returns 1 when the sound started (SND_ASYNC) or
// was played to its end, 0 when it did not play: no such file, not a wave file, no output
// device, or SND_NOSTOP while another sound plays. An empty path stops the sound playing.
// There is no default sound to fall back on, so SND_NODEFAULT changes nothing.
int sndPlaySoundA(const QString& path, unsigned flags);

// Tests: every call goes to the hook, which answers for the device.
using SoundHook = std::function<int(const QString& path, unsigned flags)>;
void setSoundHook(SoundHook hook); // empty restores the device

} // namespace win
