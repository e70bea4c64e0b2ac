/*
 * Checks Forms::AnimationControl playing the built-in aviFindFile clip: frame count and size, the
 * drawing of each frame, looping between start and stop frames, and painting over a parent. Frames
 * are numbered from 1. An empty control reports 0 frames at frame 0, and loading a clip moves it
 * to frame 1. Playback is switched by setActive, paced by setFrameInterval and reported through
 * frameChanged. The tests expect the timer to keep running while the control is hidden, and not to
 * start while it is inactive, even if it is shown.
 */
#include "AnimationControl.h"
#include "FormFonts.h"

#include <QSignalSpy>
#include <QtTest>

using Forms::AnimationControl;

class tst_AnimationControl : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void clipFrames();
    void loopsFromStartToStop();
    void keepsPlayingWhileHidden();
    void standsStillWhenInactive();
    void paintsCentredAndTransparent();
};

void tst_AnimationControl::clipFrames()
{
    AnimationControl control;
    QCOMPARE(control.frameCount(), 0);
    QCOMPARE(control.currentFrame(), 0);
    // The 40 x 40 size is overridden once the clip loads, because autoSize is left at its default
    // here.
    control.resize(40, 40);
    control.setCommonAvi(AnimationControl::aviFindFile);
    QVERIFY(control.frameCount() >= 8);
    QCOMPARE(control.frameSize(), QSize(16, 16));
    // The control takes the clip's own frame size.
    QCOMPARE(control.size(), QSize(16, 16));
    QCOMPARE(control.currentFrame(), 1);

    // Every frame is drawn, and no two neighbouring frames look the same.
    QImage previous;
    for (int frame = 1; frame <= control.frameCount(); ++frame) {
        control.seek(frame);
        // grab() renders the control without showing it, so each seek can be compared pixel by
        // pixel.
        const QImage image = control.grab().toImage();
        QVERIFY2(!previous.isNull() || frame == 1, "first frame");
        if (!previous.isNull())
            QVERIFY2(image != previous, qPrintable(QStringLiteral("frame %1 equals the one before").arg(frame)));
        previous = image;
    }
}

void tst_AnimationControl::loopsFromStartToStop()
{
    AnimationControl control;
    control.setCommonAvi(AnimationControl::aviFindFile);
    control.setFrameInterval(5);
    control.setStartFrame(1);
    control.setStopFrame(8);
    QList<int> frames;
    connect(&control, &AnimationControl::frameChanged, this, [&](int frame) { frames << frame; });
    control.setActive(true);
    // QTRY_VERIFY spins the event loop so the timer can fire; 20 frames cover more than two passes
    // through 1..8.
    QTRY_VERIFY(frames.size() >= 20);
    control.setActive(false);
    // 1, 2, ... 8, 1, 2, ...: each frame follows the one before, and 8 wraps to 1.
    for (int i = 1; i < frames.size(); ++i)
        QCOMPARE(frames.at(i), frames.at(i - 1) == 8 ? 1 : frames.at(i - 1) + 1);
    // Activation starts at the start frame, not at whatever frame the control last showed.
    QCOMPARE(frames.first(), 1);

    // A narrower loop stays inside its frames.
    frames.clear();
    control.setStartFrame(3);
    control.setStopFrame(5);
    control.setActive(true);
    QTRY_VERIFY(frames.size() >= 8);
    control.setActive(false);
    for (int frame : std::as_const(frames))
        QVERIFY2(frame >= 3 && frame <= 5, qPrintable(QString::number(frame)));
}

void tst_AnimationControl::keepsPlayingWhileHidden()
{
    QWidget parent;
    auto *control = new AnimationControl(&parent);
    control->setCommonAvi(AnimationControl::aviFindFile);
    control->setFrameInterval(5);
    control->setActive(true);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // The control is hidden only after the window is exposed, so it has been shown once before the
    // spy starts counting.
    control->hide();
    QSignalSpy spy(control, &AnimationControl::frameChanged);
    QTRY_VERIFY(spy.size() >= 3);
    QVERIFY(control->isActive());
}

void tst_AnimationControl::standsStillWhenInactive()
{
    AnimationControl control;
    control.setCommonAvi(AnimationControl::aviFindFile);
    control.setFrameInterval(5);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QSignalSpy spy(&control, &AnimationControl::frameChanged);
    // Sixty milliseconds of event loop with no signal shows that an inactive control never
    // advances, even while visible.
    QTest::qWait(60);
    QCOMPARE(spy.size(), 0);
    QCOMPARE(control.currentFrame(), 1);
}

void tst_AnimationControl::paintsCentredAndTransparent()
{
    QWidget parent;
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(255, 0, 255));
    parent.setPalette(palette);
    parent.resize(60, 60);
    auto *control = new AnimationControl(&parent);
    control->setCommonAvi(AnimationControl::aviFindFile);
    // With autoSize off, the control keeps its 40 x 40 box and the 16 x 16 frame sits (40 - 16) /
    // 2 = 12 px in on each side.
    control->setAutoSize(false);
    control->setGeometry(10, 10, 40, 40);
    const QImage image = parent.grab().toImage();
    // The parent's colour shows through the control's corners and the clip's empty edge...
    QCOMPARE(image.pixelColor(11, 11), QColor(255, 0, 255));
    // One pixel into the frame, at row 8, still shows magenta, so transparent pixels of the clip
    // let the parent through.
    QCOMPARE(image.pixelColor(10 + 12 + 1, 10 + 12 + 8), QColor(255, 0, 255));
    // ...and the document page is drawn in the middle, 12 px in from the control's edges.
    QCOMPARE(image.pixelColor(10 + 12 + 6, 10 + 12 + 14), QColor(Qt::white));
}

QTEST_MAIN(tst_AnimationControl)
#include "tst_animationcontrol.moc"
