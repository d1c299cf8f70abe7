/*
 * Tests sound at two levels: readWaveFile, which turns bytes into a format and samples or gives
 * nothing, and sndPlaySoundA, which must fail quietly on files it cannot play. The parser's cases
 * are built in memory by wave(), which can also put a chunk before the data or declare a false
 * length. Playback makes no demand on the audio hardware, so the tests also pass where there is no
 * output device.
 */
#include "platform/sound/Sound.h"
#include "platform/sound/WaveFile.h"

#include "tests/support/TestMachine.h"

#include <gtest/gtest.h>
#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QtEndian>

namespace {

QByteArray le16(quint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Builds a RIFF file around the samples. A negative dataSize declares the true length; another
// value is written as given, whatever data holds.
QByteArray wave(quint16 tag, quint16 channels, quint32 rate, quint16 bits, const QByteArray& data,
                const QByteArray& before = QByteArray(), qint64 dataSize = -1) {
    // Bytes per frame: 2 channels of 16 bits give 4, and at 22050 frames a second the byte rate is
    // 88200.
    const quint16 align = static_cast<quint16>(channels * bits / 8);
    QByteArray fmt =
        le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
    QByteArray body = "WAVE" + QByteArray("fmt ") + le32(static_cast<quint32>(fmt.size())) + fmt +
                      before + "data" +
                      le32(static_cast<quint32>(dataSize < 0 ? data.size() : dataSize)) + data;
    // The RIFF size leaves out its own 8 bytes of tag and length: 400 sample bytes give 4 + 24 + 8
    // + 400 = 436.
    return "RIFF" + le32(static_cast<quint32>(body.size())) + body;
}

TEST(WaveFile, PlainWaveFilesAreReadWhateverTheirName) {
    const QByteArray samples(400, '\x10');
    // Lengths are in bytes. The LIST chunk declares 3 but takes 4, since odd chunks are padded.
    // The overlong case has 101 bytes behind a claim of 5000 and keeps 100, the whole 16-bit
    // frames. The cut at 30 bytes falls inside the format chunk.
    const struct {
        const char* what;
        QByteArray bytes;
        bool read;
        QAudioFormat::SampleFormat format;
        qsizetype length;
    } cases[] = {
        {"8-bit", wave(1, 1, 8000, 8, samples), true, QAudioFormat::UInt8, 400},
        {"16-bit stereo", wave(1, 2, 22050, 16, samples), true, QAudioFormat::Int16, 400},
        {"float", wave(3, 1, 44100, 32, samples), true, QAudioFormat::Float, 400},
        {"a chunk before the data, odd length",
         wave(1, 1, 8000, 16, samples, QByteArray("LIST") + le32(3) + "abc" + '\0'), true,
         QAudioFormat::Int16, 400},
        {"data longer than the file", wave(1, 1, 8000, 16, samples.left(101), {}, 5000), true,
         QAudioFormat::Int16, 100},
        {"24-bit", wave(1, 1, 8000, 24, samples), false, QAudioFormat::Unknown, 0},
        {"compressed", wave(2, 1, 8000, 4, samples), false, QAudioFormat::Unknown, 0},
        {"no channels", wave(1, 0, 8000, 16, samples), false, QAudioFormat::Unknown, 0},
        {"not a wave", QByteArray("ID3 this is no wave file at all"), false, QAudioFormat::Unknown,
         0},
        {"cut short", wave(1, 1, 8000, 16, samples).left(30), false, QAudioFormat::Unknown, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<win::sound::WaveFile> w = win::sound::readWaveFile(c.bytes);
        // Has to stop the test on a mismatch; the cases that must be rejected then skip the checks
        // on the contents.
        ASSERT_EQ(w.has_value(), c.read);
        if (w) {
            EXPECT_EQ(w->format.sampleFormat(), c.format);
            EXPECT_EQ(w->samples.size(), c.length);
        }
    }
}

TEST(WaveFile, TheShippedSoundIsAWaveFile) {
    QFile f(QStringLiteral(KV_BIN_DIR "/qrm.dat"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::optional<win::sound::WaveFile> w = win::sound::readWaveFile(f.readAll());
    ASSERT_TRUE(w.has_value());
    EXPECT_GT(w->samples.size(), 0);
}

class SoundTest : public kvtest::MachineTest {};

TEST_F(SoundTest, WhatCannotPlayPlaysNothingAndSaysNothing) {
    machine.installShippedFiles();
    QFile text(machine.programFolderLinux() + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a sound");
    // Closing writes the buffered text to disk before the player opens the file.
    text.close();
    const unsigned flags = win::SND_ASYNC | win::SND_NOSTOP;
    EXPECT_EQ(win::sndPlaySoundA(machine.programFolder() + QStringLiteral("\\gone.dat"), flags), 0);
    EXPECT_EQ(win::sndPlaySoundA(machine.programFolder() + QStringLiteral("\\notes.txt"), flags),
              0);
    const int played =
        win::sndPlaySoundA(machine.programFolder() + QStringLiteral("\\qrm.dat"), flags);
    // With a device present the result is left open, as the device may still refuse to play.
    if (QMediaDevices::audioOutputs().isEmpty()) {
        EXPECT_EQ(played, 0); // no output device: nothing, and no box
    }
    EXPECT_EQ(win::sndPlaySoundA(QString(), 0), 1); // stops whatever plays
    EXPECT_TRUE(machine.boxes.empty());
}

} // namespace
