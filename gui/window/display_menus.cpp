// The display and colour menus of the main window: each item is one chart command; check marks
// and choice groups mirror the settings the charts keep in the core.
#include "main_window.h"

#include "chart/chart_area.h"

#include "app/application.h"

#include <QActionGroup>
#include <QMenuBar>

namespace mca {

namespace {

// A group of checkable items of which one is on, each calling its command.
QActionGroup* choiceGroup(QObject* parent) {
    // The group is parented to the given object, so Qt deletes it with that object. Being
    // exclusive, checking one member unchecks the others, and clicking the checked member leaves
    // it checked.
    auto* group = new QActionGroup(parent);
    group->setExclusive(true);
    return group;
}

// The check state is set before the action joins the group and before any caller connects to it,
// so the initial state never fires triggered and runs no chart command. If a second checked action
// joins an exclusive group, Qt unchecks the first.
QAction* addChoice(QMenu* menu, QActionGroup* group, const QString& caption, bool checked) {
    QAction* a = menu->addAction(caption);
    a->setCheckable(true);
    a->setChecked(checked);
    group->addAction(a);
    return a;
}

}  // namespace

// Channels starts checked whatever the charts hold; applyVisibility later checks the item whose
// position in m_xAxisGroup equals the integer value of the chart's XAxisMode. The three items must
// therefore stay in this order.
void MainWindow::buildDisplayMenu() {
    QMenu* menu = menuBar()->addMenu(QStringLiteral("&Display"));
    ChartArea* charts = m_charts;

    QActionGroup* xAxis = choiceGroup(this);
    connect(addChoice(menu, xAxis, QStringLiteral("Show X Axis as Channels"), true), &QAction::triggered, charts,
            &ChartArea::showXAxisAsChannels);
    QAction* keV = addChoice(menu, xAxis, QStringLiteral("Show X Axis as Energy (keV)"), false);
    QAction* meV = addChoice(menu, xAxis, QStringLiteral("Show X Axis as Energy (MeV)"), false);
    connect(keV, &QAction::triggered, charts, &ChartArea::showXAxisAsKeV);
    connect(meV, &QAction::triggered, charts, &ChartArea::showXAxisAsMeV);
    // applyVisibility enables these two items only while the workstation has an energy
    // calibration, so without one only the channel axis can be chosen.
    m_energyAxis = {keV, meV};
    m_xAxisGroup = xAxis;
    menu->addSeparator();
    // The submenus appear in call order: Y scale and smoothing, then traces and styles, then axes.
    addScaleAndSmoothingItems(menu);
    addTraceItems(menu);
    addAxesItems(menu);

    menu->addSeparator();
    QAction* undo = menu->addAction(QStringLiteral("Undo &Zoom"));
    connect(undo, &QAction::triggered, charts, &ChartArea::undoZoom);
    QAction* full = menu->addAction(QStringLiteral("Full Screen"));
    full->setCheckable(true);
    // Connected to toggled rather than triggered, so any setChecked on this item also hides or
    // shows the side column and switches the charts. This item is not in m_commandActions, so
    // command states never grey it out.
    connect(full, &QAction::toggled, this, [this](bool on) {
        m_sidePanel->setVisible(!on);
        m_charts->setFullScreen(on);
    });
    addSamplePanelItem(menu);
}

void MainWindow::addScaleAndSmoothingItems(QMenu* menu) {
    ChartArea* charts = m_charts;
    const Settings& s = m_app.workstation().settings;
    QActionGroup* yAxis = choiceGroup(this);
    // Any setting other than Logarithmic checks the linear item.
    const bool log = s.yAxis == YAxisScale::Logarithmic;
    connect(addChoice(menu, yAxis, QStringLiteral("Li&near Y Axis"), !log), &QAction::triggered, charts,
            &ChartArea::setLinearYAxis);
    connect(addChoice(menu, yAxis, QStringLiteral("Lo&garithmic Y Axis"), log), &QAction::triggered, charts,
            &ChartArea::setLogarithmicYAxis);
    menu->addSeparator();

    QMenu* smoothing = menu->addMenu(QStringLiteral("Smoothing"));
    QActionGroup* factors = choiceGroup(this);
    // Each factor gets an item named after its number, so factor 3 becomes "rbSmooth3". f is
    // captured by value for each lambda. If the stored smoothFactor matches no entry, no item
    // starts checked.
    for (int f : kSmoothFactors) {
        QAction* a = addChoice(smoothing, factors, QString::number(f), s.smoothFactor == f);
        a->setObjectName(QStringLiteral("rbSmooth%1").arg(f));
        connect(a, &QAction::triggered, charts, [charts, f] { charts->setSmoothFactor(f); });
    }
}

// The check items of the traces, then the two style submenus.
void MainWindow::addTraceItems(QMenu* menu) {
    ChartArea* charts = m_charts;
    const Settings& s = m_app.workstation().settings;
    // The lambda uses toggled, so the slot receives the new bool. It connects after setChecked, so
    // the initial state does not call the slot.
    auto toggle = [&](const QString& caption, bool on, auto slot) {
        QAction* a = menu->addAction(caption);
        a->setCheckable(true);
        a->setChecked(on);
        connect(a, &QAction::toggled, charts, slot);
        return a;
    };
    addBackgroundViewItems(menu);
    toggle(QStringLiteral("Show R&OIs"), s.showRois, &ChartArea::setShowRois);
    toggle(QStringLiteral("Spectrum Quick Grow"), s.quickGrow, &ChartArea::setQuickGrow);
    toggle(QStringLiteral("Persist"), s.persist, &ChartArea::setPersist);
    menu->addSeparator();

    // Both style submenus share these captions but have separate groups, so each keeps its own
    // check mark. `style = style` is needed because a structured binding cannot be captured
    // directly before C++20.
    const std::pair<const char*, TraceStyle> styles[] = {
        {"&Line", TraceStyle::Line}, {"&Bars", TraceStyle::Bars}, {"&Pixels", TraceStyle::Pixels}};
    QMenu* mainStyle = menu->addMenu(QStringLiteral("Show &Main Spectrum as..."));
    QMenu* staticStyle = menu->addMenu(QStringLiteral("Show &Static Spectrum As..."));
    QActionGroup* mainGroup = choiceGroup(this);
    QActionGroup* staticGroup = choiceGroup(this);
    for (const auto& [caption, style] : styles) {
        connect(addChoice(mainStyle, mainGroup, QString::fromUtf8(caption), s.mainTraceStyle == style),
                &QAction::triggered, charts, [charts, style = style] { charts->setMainTraceStyle(style); });
        connect(addChoice(staticStyle, staticGroup, QString::fromUtf8(caption), s.staticTraceStyle == style),
                &QAction::triggered, charts, [charts, style = style] { charts->setStaticTraceStyle(style); });
    }
    // Actions in m_advanced are shown only while the screen state has advancedCommandsVisible.
    m_advanced.push_back(mainStyle->menuAction());
    m_advanced.push_back(staticStyle->menuAction());
}

// Display is a plain checkable item outside the grid group, so it can be on or off independently
// of the grid choice.
void MainWindow::addAxesItems(QMenu* menu) {
    ChartArea* charts = m_charts;
    const Settings& s = m_app.workstation().settings;
    QMenu* axes = menu->addMenu(QStringLiteral("Axes"));
    QAction* display = axes->addAction(QStringLiteral("Display"));
    display->setCheckable(true);
    display->setChecked(s.displayChecked);
    QActionGroup* grid = choiceGroup(this);
    QAction* withGrid = addChoice(axes, grid, QStringLiteral("Show Grid and Axis Labels"), s.showGridChecked);
    QAction* justLabels = addChoice(axes, grid, QStringLiteral("Show Just Axis Labels"), !s.showGridChecked);
    connect(withGrid, &QAction::triggered, charts, &ChartArea::showGridAndAxisLabels);
    connect(justLabels, &QAction::triggered, charts, &ChartArea::showJustAxisLabels);
    // Turning Display off hides the axes and greys out both grid choices; turning it on restores
    // them. The grid items follow Display only through this toggled signal.
    connect(display, &QAction::toggled, this, [charts, withGrid, justLabels](bool on) {
        charts->setAxesDisplayed(on);
        withGrid->setEnabled(on);
        justLabels->setEnabled(on);
    });
    m_advanced.push_back(axes->menuAction());
}

void MainWindow::buildColourMenu() {
    QMenu* menu = menuBar()->addMenu(QStringLiteral("&Colors"));
    m_advanced.push_back(menu->menuAction());
    ChartArea* charts = m_charts;
    // Each entry pairs a caption with a no-argument ChartArea member function, connected directly
    // as the slot. The whole menu is in m_advanced, so it hides with the other advanced commands.
    const std::pair<const char*, void (ChartArea::*)()> items[] = {
        {"&Main Spectrum Color...", &ChartArea::chooseMainSpectrumColour},
        {"&Static Spectrum Color...", &ChartArea::chooseStaticSpectrumColour},
        {"&Background Color...", &ChartArea::chooseBackgroundColour},
        {"&ROI Color...", &ChartArea::chooseRoiColour},
        {"S&elected ROI Color...", &ChartArea::chooseSelectedRoiColour},
        {"Found &Peaks Color...", &ChartArea::chooseFoundPeaksColour},
        {"&Isotope Lines Color...", &ChartArea::chooseIsotopeLinesColour},
        {"&Grid Color...", &ChartArea::chooseGridColour},
        {"&Labels Color...", &ChartArea::chooseLabelColour},
    };
    for (const auto& [caption, slot] : items) {
        connect(menu->addAction(QString::fromUtf8(caption)), &QAction::triggered, charts, slot);
    }
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("&Reset to Default Colors")), &QAction::triggered, charts,
            &ChartArea::resetColours);
}

}  // namespace mca
