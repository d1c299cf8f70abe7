/*
 * Plays one sound at a time by letting an audio sink pull samples from a buffer in memory. play()
 * first releases the previous sound, then sets up samples, buffer and sink in that order, and can
 * wait in a local event loop until finished() is raised.
 */
#include "platform/sound/SoundPlayer.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMediaDevices>
#include <QPointer>

namespace win::sound {

SoundPlayer& SoundPlayer::instance() {
    // The output must go before the application does, so the application owns the player.
    static QPointer<SoundPlayer> player;
    if (!player)
        player = new SoundPlayer(QCoreApplication::instance());
    return *player;
}

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

SoundPlayer::~SoundPlayer() {
    release();
}

bool SoundPlayer::isPlaying() const {
    return m_sink && m_sink->state() == QAudio::ActiveState;
}

bool SoundPlayer::play(WaveFile wave, bool wait) {
    release();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(wave.format))
        return false;
    m_samples = std::move(wave.samples);
    // The buffer refers to m_samples without copying, so the samples must stay in the member while
    // the sink reads.
    m_buffer.setBuffer(&m_samples);
    m_buffer.open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(device, wave.format);
    connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        // Idle: the whole sound has been handed to the device; Stopped: an error or stop().
        if (state == QAudio::IdleState || state == QAudio::StoppedState)
            emit finished();
    });
    m_sink->start(&m_buffer);
    if (m_sink->error() != QAudio::NoError) {
        release();
        return false;
    }
    // A sound that is already over would raise no further finished() to end the loop.
    if (wait && isPlaying()) {
        QEventLoop loop;
        connect(this, &SoundPlayer::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void SoundPlayer::stop() {
    release();
}

void SoundPlayer::release() {
    if (m_sink) {
        m_sink->disconnect(this);
        // The sink reads from the buffer, so it is stopped and destroyed before buffer and samples
        // are emptied.
        m_sink->stop();
        m_sink.reset();
    }
    m_buffer.close();
    m_buffer.setData(QByteArray());
    m_samples.clear();
}

} // namespace win::sound
