// Drawing the Resolution Report picture.
#include "resolution_picture.h"

#include "calibration/energy_calibration.h"

#include <qcustomplot.h>

#include <QBuffer>
#include <QLabel>
#include <QVBoxLayout>

namespace mca::gui {

namespace {

// Joins the texts with newlines and turns each tab into four spaces. For example, {"A\tB", "C"}
// becomes "A    B\nC".
QString lines(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& t : texts) list << QString::fromStdString(t).replace(QLatin1Char('\t'), QStringLiteral("    "));
    return list.join(QLatin1Char('\n'));
}

// The x of a channel on the picture's axis: its energy when the axis shows energies.
double xOf(const PictureTrace& trace, int channel) {
    // With a calibration set, channel 100 is placed at ChannelToKeV(calibration, 100); without one
    // it is placed at 100.0.
    return trace.energy ? ChannelToKeV(*trace.energy, channel) : static_cast<double>(channel);
}

}  // namespace

// The three graphs are created in a fixed order: 0 is the spectrum, 1 the region, 2 the bars. draw
// addresses them by these indices.
ResolutionPictureWidget::ResolutionPictureWidget(QWidget* parent)
    : QWidget(parent), m_header(new QLabel(this)), m_plot(new QCustomPlot(this)), m_footer(new QLabel(this)) {
    setObjectName(QStringLiteral("chtReport"));
    // A white background is filled in, so grab() in png yields a white picture rather than the
    // window colour.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    m_header->setObjectName(QStringLiteral("lblReportHeader"));
    m_footer->setObjectName(QStringLiteral("lblReportFooter"));
    m_plot->addGraph();   // the spectrum
    m_plot->graph(0)->setPen(QPen(Qt::darkGray));
    m_plot->addGraph();   // the region
    m_plot->graph(1)->setPen(QPen(Qt::blue, 2));
    m_plot->addGraph();   // the centroid and half-maximum bars
    m_plot->graph(2)->setPen(QPen(Qt::red, 2));
    // lsImpulse draws each bar point as a vertical line from the zero baseline up to its height.
    m_plot->graph(2)->setLineStyle(QCPGraph::lsImpulse);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(2);
    layout->addWidget(m_header);
    layout->addWidget(m_plot, 1);
    layout->addWidget(m_footer);
}

// Header and footer labels are hidden when empty so the plot takes their space. The whole widget
// takes the fixed height the picture asks for.
void ResolutionPictureWidget::draw(const ResolutionPicture& picture, const PictureTrace& trace) {
    m_header->setText(lines(picture.header));
    m_header->setVisible(!picture.header.empty());
    m_footer->setText(lines(picture.footer));
    m_footer->setVisible(!picture.footer.empty());
    setFixedHeight(picture.heightPixels);

    QVector<double> x, y;
    // Stops at channelCount - 1 or at the end of counts, whichever comes first. With channelCount
    // 4096 and 4096 counts, channels 0 to 4094 are drawn.
    for (int i = 0; i + 1 < trace.channelCount && static_cast<std::size_t>(i) < trace.counts.size(); ++i) {
        x.push_back(xOf(trace, i));
        y.push_back(trace.counts[static_cast<std::size_t>(i)]);
    }
    m_plot->graph(0)->setData(x, y);
    QVector<double> rx, ry;
    for (const auto& [channel, height] : picture.marks.region) {
        rx.push_back(xOf(trace, channel));
        ry.push_back(height);
    }
    m_plot->graph(1)->setData(rx, ry);
    QVector<double> bx, by;
    // The three bars (left, centroid, right) are drawn only when a region exists. Otherwise graph
    // 2 is cleared with empty data.
    if (!picture.marks.region.empty()) {
        for (const auto& [channel, height] : {picture.marks.leftBar, picture.marks.centroidBar, picture.marks.rightBar}) {
            bx.push_back(xOf(trace, channel));
            by.push_back(height);
        }
    }
    m_plot->graph(2)->setData(bx, by);
    m_plot->xAxis->setLabel(trace.energy ? QStringLiteral("keV") : QStringLiteral("Channel"));
    m_plot->xAxis->setRange(trace.xFrom, trace.xTo);
    bool found = false;
    // Looks for the spectrum's value range only inside the visible x range. The y axis starts at 0
    // and reaches that maximum, or runs 0 to 1 when no point lies in view.
    const QCPRange values = m_plot->graph(0)->getValueRange(found, QCP::sdBoth, m_plot->xAxis->range());
    m_plot->yAxis->setRange(found ? QCPRange(0, values.upper) : QCPRange(0, 1));
    m_plot->replot();
}

// ensurePolished and adjustSize size the layout first, which matters for the offscreen widget that
// is never shown. The PNG bytes come back in a std::string, which may hold zero bytes.
std::string ResolutionPictureWidget::png() {
    ensurePolished();
    adjustSize();
    const QPixmap picture = grab();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes.toStdString();
}

}  // namespace mca::gui
