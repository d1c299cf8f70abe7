/*
 * Reads a RIFF wave file from memory into a sample format and raw samples. It walks the chunks in
 * file order, remembers the format chunk, skips unknown ones and returns at the first data chunk.
 * Anything malformed, unsupported or without data gives an empty result.
 */
#include "platform/sound/WaveFile.h"

#include <algorithm>
#include <QtEndian>

namespace win::sound {

namespace {
constexpr quint16 FormatPcm = 1;
constexpr quint16 FormatFloat = 3;
constexpr quint16 FormatExtensible = 0xFFFE;

quint16 u16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}
} // namespace

std::optional<WaveFile> readWaveFile(const QByteArray& bytes) {
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    bool haveFormat = false;
    quint16 tag = 0, channels = 0, bits = 0;
    quint32 rate = 0;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = static_cast<qsizetype>(u32(bytes, at + 4));
        const qsizetype body = at + 8;
        const qsizetype available = bytes.size() - body;
        if (id == "fmt ") {
            // The fields read below end at byte 16, so both the stated size and the bytes present
            // must reach that far.
            if (size < 16 || available < 16)
                return std::nullopt;
            tag = u16(bytes, body);
            channels = u16(bytes, body + 2);
            rate = u32(bytes, body + 4);
            bits = u16(bytes, body + 14);
            if (tag == FormatExtensible && size >= 26 && available >= 26)
                tag = u16(bytes, body + 24); // the sub-format's first two bytes
            haveFormat = true;
        } else if (id == "data") {
            // Samples mean nothing without a format, so the format chunk must come before the
            // data.
            if (!haveFormat || channels == 0 || rate == 0)
                return std::nullopt;
            WaveFile wave;
            wave.format.setSampleRate(static_cast<int>(rate));
            wave.format.setChannelCount(channels);
            if (tag == FormatPcm && bits == 8)
                wave.format.setSampleFormat(QAudioFormat::UInt8);
            else if (tag == FormatPcm && bits == 16)
                wave.format.setSampleFormat(QAudioFormat::Int16);
            else if (tag == FormatPcm && bits == 32)
                wave.format.setSampleFormat(QAudioFormat::Int32);
            else if (tag == FormatFloat && bits == 32)
                wave.format.setSampleFormat(QAudioFormat::Float);
            else
                return std::nullopt;
            // A data chunk longer than the file is played as far as it goes.
            const qsizetype frame = wave.format.bytesPerFrame();
            qsizetype length = std::min(size, available);
            // Drops a partial last frame: 16-bit stereo has 4 bytes a frame, so 1003 bytes become
            // 1000.
            length -= length % frame;
            wave.samples = bytes.mid(body, length);
            return wave;
        }
        if (size > available)
            return std::nullopt;
        // A chunk of 5 bytes is followed by one pad byte, so the next header starts 6 bytes after
        // the body.
        at = body + size + (size & 1); // chunks are padded to an even length
    }
    return std::nullopt;
}

} // namespace win::sound
