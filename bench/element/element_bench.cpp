// A panel view's worth of key elements: 2 000 elements on one parent are laid out again at a new
// zoom (as a zoom step does: zoom, then position) and painted once; the time is reported per
// element.
#include "element/ctltavbaseelement.h"
#include "element/helpscale.h"

#include <QImage>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "benchapplication.h"

#include <vector>

namespace {

using tav::element::ctlTAVBaseElement;

constexpr int kElements = 2000;

// Set up as a panel view sets up its elements, each one drawing its frame, X and defined mark.
void configure(ctlTAVBaseElement& e, int i) {
    e.InitProperties();
    e.setElementType(i % 2 == 0 ? tav::element::Rect : tav::element::OvalLed);
    e.setDPIFontScaleFactor(1.0);
    e.setFocusWidth(2);
    e.setFocusColor(0x0000FF);
    e.setKeyDefinedColor(0x00FF00);
    e.setXElementSize(tav::element::XSizeMedium);
    e.setFocusVisible(true);
    e.setShowX(true);
    e.setShowXPermanent(true);
    e.setPressKeyDefLayer(1, QStringLiteral("[a]"));
    e.setShowDefined(true);
    e.setZoomFactor(100);
    e.setSizeX(static_cast<std::int16_t>(20 + i % 20));
    e.setSizeY(20);
    e.setOriginalPosX((i % 50) * 32 * 15);
    e.setOriginalPosY((i / 50) * 32 * 15);
    e.UpdateFocus();
}

void BM_RelayoutAndPaint(benchmark::State& state) {
    tav::bench::application("element_bench");
    tav::element::OverrideScreenDpi(96);
    QWidget parent;
    parent.resize(50 * 32 * 2, 40 * 32 * 2);
    std::vector<ctlTAVBaseElement*> elements;
    elements.reserve(kElements);
    for (int i = 0; i < kElements; ++i) {
        auto* e = new ctlTAVBaseElement(&parent);
        configure(*e, i);
        elements.push_back(e);
    }
    QImage image(parent.size(), QImage::Format_ARGB32_Premultiplied);
    std::int16_t zoom = 100;
    for (auto _ : state) {
        zoom = static_cast<std::int16_t>(zoom >= 200 ? 10 : zoom + 10);
        const double tpp = tav::element::TwipsPerPixelX();
        for (ctlTAVBaseElement* e : elements) {
            e->setZoomFactor(zoom);
            e->move(static_cast<int>(e->OriginalPosX() * zoom / 100 / tpp),
                    static_cast<int>(e->OriginalPosY() * zoom / 100 / tpp));
        }
        image.fill(Qt::white);
        parent.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["per_element"] = benchmark::Counter(
        kElements, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    tav::element::OverrideScreenDpi(std::nullopt);
}
BENCHMARK(BM_RelayoutAndPaint)->Unit(benchmark::kMillisecond);

void BM_Create(benchmark::State& state) {
    tav::bench::application("element_bench");
    for (auto _ : state) {
        QWidget parent;
        for (int i = 0; i < kElements; ++i) {
            configure(*new ctlTAVBaseElement(&parent), i);
        }
    }
    state.counters["per_element"] = benchmark::Counter(
        kElements, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Create)->Unit(benchmark::kMillisecond);

} // namespace
