// The splash window: a borderless picture with the version that fades in over the first ticks
// of its 20 ms timer and hands over to the main window at the 68th tick (about 1.4 s).
#pragma once

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace tav::editor {

class frmSplash : public QWidget {
    Q_OBJECT
public:
    // `handOver` loads and shows the main window; it is called once, from the tick that ends
    // the splash, which then closes itself.
    explicit frmSplash(std::function<void()> handOver);

    // Shows the window, steps FadeIn and starts the timer.
    void Load();

    // Counts from 0 to 255 in steps of `step`, processing pending events once per step; changes
    // nothing of the window.
    void FadeIn(WId window, int step);

    // One timer tick (public for tests, which tick by hand instead of waiting).
    void tick();
    int counter() const { return m_counter; }
    QTimer& timTimer() { return m_timTimer; }

    static constexpr int kTickMs = 20;
    static constexpr int kStep = 15;
    static constexpr int kHandOverAt = 1000;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> m_handOver;
    QLabel* m_labVersion;
    QTimer m_timTimer;
    int m_counter = 0;
    bool m_handedOver = false;
};

} // namespace tav::editor
