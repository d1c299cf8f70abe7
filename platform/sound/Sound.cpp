#include "platform/sound/Sound.h"

#include "platform/machine/Machine.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/sound/WaveFile.h"

#include <QFile>

namespace win {

namespace {
SoundHook& hook() {
    static SoundHook h;
    return h;
}
} // namespace

void setSoundHook(SoundHook h) {
    hook() = std::move(h);
}

int sndPlaySoundA(const QString& path, unsigned flags) {
    if (hook())
        return hook()(path, flags);
    sound::SoundPlayer& player = sound::SoundPlayer::instance();
    if (path.isEmpty()) {
        player.stop();
        return 1;
    }
    if ((flags & SND_NOSTOP) && player.isPlaying())
        return 0;
    QFile file(machine::toLinuxPath(path));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The file is read by its content, so a wave file named qrm.dat plays like any other.
    std::optional<sound::WaveFile> wave = sound::readWaveFile(file.readAll());
    if (!wave)
        return 0;
    return player.play(std::move(*wave), (flags & SND_ASYNC) == 0) ? 1 : 0;
}

} // namespace win
