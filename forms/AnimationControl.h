#pragma once

#include <QList>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace Forms {

/// A small player for a clip of still frames, our stand-in for the platform's animation control.
///
/// While active it shows frames startFrame..stopFrame (1-based) over and over, one every
/// frameInterval() milliseconds. Hiding the control does not stop it: the clip goes on and the
/// control shows wherever it has got to when it is shown again. With autoSize (the default) the
/// control takes the clip's own frame size when a clip is set; a larger control paints the frame
/// centred (center) or at its top left. A transparent control lets its parent's background show
/// through the clip's empty parts. Every setting is a property, so forms can set them in .ui files.
class AnimationControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(CommonClip commonAvi READ commonAvi WRITE setCommonAvi)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(int startFrame READ startFrame WRITE setStartFrame)
    Q_PROPERTY(int stopFrame READ stopFrame WRITE setStopFrame)
    Q_PROPERTY(bool transparent READ isTransparent WRITE setTransparent)
    Q_PROPERTY(bool center READ isCentered WRITE setCentered)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(int frameInterval READ frameInterval WRITE setFrameInterval)
    Q_PROPERTY(int frameCount READ frameCount)
    Q_PROPERTY(QSize frameSize READ frameSize)
    Q_PROPERTY(int currentFrame READ currentFrame NOTIFY frameChanged)

public:
    /// The clips the program carries.
    enum CommonClip { aviNone, aviFindFile };
    Q_ENUM(CommonClip)

    /// About twelve frames a second, the pace of the system's own clips.
    static constexpr int defaultFrameInterval = 80;

    explicit AnimationControl(QWidget *parent = nullptr);

    CommonClip commonAvi() const { return m_clip; }
    void setCommonAvi(CommonClip clip);

    bool isActive() const { return m_active; }
    void setActive(bool active);

    /// The first frame of the loop, 1-based.
    int startFrame() const { return m_startFrame; }
    void setStartFrame(int frame);
    /// The last frame of the loop, 1-based; 0 means the clip's last frame.
    int stopFrame() const { return m_stopFrame; }
    void setStopFrame(int frame);

    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool transparent);
    bool isCentered() const { return m_centered; }
    void setCentered(bool centered);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);
    int frameInterval() const { return m_timer.interval(); }
    void setFrameInterval(int milliseconds) { m_timer.setInterval(milliseconds); }

    int frameCount() const { return static_cast<int>(m_sources.size()); }
    QSize frameSize() const { return m_frameSize; }
    /// The frame on show (1-based), or 0 when there is no clip.
    int currentFrame() const { return m_currentFrame; }

    /// Shows @p frame and stops playing.
    void seek(int frame);

    QSize sizeHint() const override;

Q_SIGNALS:
    void activeChanged(bool active);
    void frameChanged(int frame);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void advance();
    void updateTimer();
    int firstFrame() const;
    int lastFrame() const;
    const QPixmap &framePixmap(int frame);

    CommonClip m_clip = aviNone;
    QStringList m_sources;
    QSize m_frameSize;
    QList<QPixmap> m_pixmaps;
    bool m_active = false;
    int m_startFrame = 1;
    int m_stopFrame = 0;
    int m_currentFrame = 0;
    bool m_transparent = true;
    bool m_centered = true;
    bool m_autoSize = true;
    QTimer m_timer;
};

} // namespace Forms
