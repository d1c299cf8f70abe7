#pragma once
// The one sound a program plays at a time, on the default audio output.
#include "platform/sound/WaveFile.h"

#include <memory>
#include <QBuffer>
#include <QObject>

class QAudioSink;

namespace win::sound {

class SoundPlayer : public QObject {
    Q_OBJECT
public:
    static SoundPlayer& instance();
    ~SoundPlayer() override;

    bool isPlaying() const;
    // Stops what plays and starts the wave; with wait, returns when it has been played.
    // False when there is no output device or it refuses the wave's format.
    bool play(WaveFile wave, bool wait);
    void stop();

signals:
    void finished();

private:
    explicit SoundPlayer(QObject* parent);
    void release();

    std::unique_ptr<QAudioSink> m_sink;
    QBuffer m_buffer;
    QByteArray m_samples;
};

} // namespace win::sound
