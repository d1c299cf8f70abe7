#pragma once
// A RIFF wave file read into what an audio output needs: its sample format and the PCM
// bytes. The programs' sounds are plain wave files whatever their names end in.
#include <optional>
#include <QAudioFormat>
#include <QByteArray>

namespace win::sound {

struct WaveFile {
    QAudioFormat format;
    QByteArray samples;
};

// Integer PCM of 8, 16 or 32 bits and 32-bit float, any rate and channel count; anything
// else (compressed, 24-bit, damaged) is refused.
std::optional<WaveFile> readWaveFile(const QByteArray& bytes);

} // namespace win::sound
