// The wizard's size page: the length of each side of a storey's outline, typed beside its drawing.
#include "wizard/NewWizard.h"
#include "wizard/NewWizardSupport.h"

#include "drawing/BuildingView.h"

#include "base/DisplayNumber.h"
#include "base/NumberText.h"
#include "wizard/PlanOutline.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace kalvora::app {

using namespace wizardtext;

// Runs the wizard page where the length of each side of a storey's outline is typed beside its
// drawing, with one tab per storey and a storey height field. BuildSizes works out every storey's
// intervals from its outline, the view's grid and its scale. ShowSizeStory then lays one line edit
// per interval over the drawing. FSizeStory names the storey whose edits are on screen, and
// FSizeFields holds those edits in the order of that storey's Sizes; HighlightSize and
// TakeOverSizes rely on that order. Switching tabs goes through TakeOverSizes, which stores the
// typed values and can refuse the switch.
QWidget* TNewWizardForm::CreateSizePage()
{
    auto* page = new QWidget;
    FSizeTabs = new QTabBar;
    FSizeTabs->setObjectName(QStringLiteral("SizeTabs"));
    FSizeTabs->setExpanding(false);
    connect(FSizeTabs, &QTabBar::currentChanged, this, &TNewWizardForm::SizeTabChanged);
    FSizeView = new TBuildingView;
    FSizeView->setObjectName(QStringLiteral("SizeView"));
    auto* scroll = new QScrollArea;
    scroll->setWidget(FSizeView);
    scroll->setWidgetResizable(true);
    FStoryHeight = new QLineEdit;
    FStoryHeight->setObjectName(QStringLiteral("StoryHeightEdit"));
    FStoryHeight->setMaximumWidth(70);
    FStoryHeight->setAlignment(Qt::AlignRight);
    auto* zoomIn = new QPushButton(QStringLiteral("拡大"));
    auto* zoomOut = new QPushButton(QStringLiteral("縮小"));
    // Each click moves the view's reduced scale by 5; ZoomSizes ignores a step that would bring it
    // below 10.
    connect(zoomIn, &QPushButton::clicked, this, [this] { ZoomSizes(5); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { ZoomSizes(-5); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("寸法を入力（単位 m）")));
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("階高さ")));
    top->addWidget(FStoryHeight);
    top->addWidget(new QLabel(QStringLiteral("m")));
    top->addSpacing(16);
    top->addWidget(zoomIn);
    top->addWidget(zoomOut);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(FSizeTabs);
    layout->addLayout(top);
    layout->addWidget(scroll, 1);
    layout->addWidget(Note(QStringLiteral("寸法を変えても図の形は変わりません。図と実際の寸法の比率が違っていても構いません。")));
    return page;
}

// Recomputes the intervals of every storey, not only the one on screen.
void TNewWizardForm::BuildSizes()
{
    for (size_t s = 0; s < FStoreys.size(); ++s) {
        std::vector<TBuildingSize> sizes = OutlineSizes(FStoreys[s].Points, FSizeView->GridSpacing(),
                                                        FSizeView->ReducedScale(), static_cast<std::int32_t>(s));
        // A length the user typed stays as long as its interval is still part of the outline, so
        // going back to adjust the sketch (or zooming) does not throw the typing away.
        for (TBuildingSize& size : sizes)
            for (const TBuildingSize& typed : FStoreys[s].Sizes)
                if (typed.Kind == size.Kind && typed.P1 == size.P1 && typed.P2 == size.P2)
                    size.Size = typed.Size;
        // Matching is by kind and both end points, so an interval the sketch no longer has loses
        // its typed length.
        FStoreys[s].Sizes = std::move(sizes);
    }
}

// The old edits are deleted first, so afterwards index i of FSizeFields is index i of
// storey.Sizes; text typed into the old edits and not yet stored in Sizes is lost.
void TNewWizardForm::ShowSizeStory(int story)
{
    FSizeStory = story;
    qDeleteAll(FSizeFields);
    FSizeFields.clear();
    const TWizardStorey& storey = FStoreys[static_cast<size_t>(story)];
    FSizeView->SetBuildingPoints(storey.Points);
    FSizeView->Dimensionlines.clear();
    FSizeView->SelectLine = QRect();
    const Extended step = FSizeView->Step();
    std::vector<QRect> placedVertical;
    for (size_t i = 0; i < storey.Sizes.size(); ++i) {
        const TBuildingSize& size = storey.Sizes[i];
        const bool yoko = size.Kind == TBuildingSizeKind::bsYoko;
        // Shows the length with three decimals, e.g. 3.64 as "3.640".
        auto* field = new QLineEdit(Q(FormatFixed(size.Size, 3)), FSizeView);
        field->setObjectName(QStringLiteral("SizeEdit%1").arg(i));
        field->setAlignment(Qt::AlignRight);
        field->setFixedWidth(52);
        field->setToolTip(yoko ? QStringLiteral("横方向の寸法(m)を入力") : QStringLiteral("縦方向の寸法(m)を入力"));
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, yoko ? QColor(225, 238, 255) : QColor(226, 246, 226));
        field->setPalette(palette);
        QRect place(size.EditLeft, size.EditTop, field->width(), field->sizeHint().height());
        // Horizontal edits stay where EditLeft and EditTop put them; only vertical ones are
        // shifted and get a dimension line.
        if (!yoko) {
            // Vertical inputs of the same column would cover each other: move them aside.
            while (std::any_of(placedVertical.begin(), placedVertical.end(),
                                [&](const QRect& other) { return other.intersects(place); }))
                place.translate(place.width() + 10, 0);
            placedVertical.push_back(place);
            // The line runs down the edit's possibly shifted left edge, from P1 to P2 in pixels,
            // e.g. P1 = 2 with a step of 20 gives 40 before rounding and snapping.
            FSizeView->Dimensionlines.push_back(QRect(QPoint(place.left(), SnapToGrid(RoundHalfEven(size.P1 * step), step)),
                                                      QPoint(place.left(), SnapToGrid(RoundHalfEven(size.P2 * step), step))));
        }
        field->move(place.topLeft());
        // Lets eventFilter see focus and hover on this edit so that its side is highlighted.
        field->installEventFilter(this);
        field->show();
        FSizeFields.push_back(field);
    }
    // With no edits this links the height field to itself; otherwise the order runs from the
    // height field through the edits in Sizes order.
    QWidget::setTabOrder(FStoryHeight, FSizeFields.empty() ? FStoryHeight : FSizeFields.front());
    for (size_t i = 1; i < FSizeFields.size(); ++i)
        QWidget::setTabOrder(FSizeFields[i - 1], FSizeFields[i]);
    FStoryHeight->setText(Q(FloatToText(storey.Height)));
    FSizeView->update();
}

void TNewWizardForm::HighlightSize(int field)
{
    const TWizardStorey& storey = FStoreys[static_cast<size_t>(FSizeStory)];
    // field indexes both FSizeFields and the shown storey's Sizes; an index outside them changes
    // nothing.
    if (field < 0 || field >= static_cast<int>(storey.Sizes.size()))
        return;
    const TBuildingSize& size = storey.Sizes[static_cast<size_t>(field)];
    // The side the interval measures: horizontal ones on their own side, vertical ones on the
    // outline's right-hand edge.
    std::int32_t row = 0, column = 0;
    for (const TGridPoint& p : storey.Points)
        column = std::max(column, p.X);
    const Extended f = FSizeView->Step();
    if (f > 0)
        row = RoundHalfEven((size.EditTop + 10.5L) / f);
    // SelectLine is in grid units, while Dimensionlines are in pixels.
    FSizeView->SelectLine = size.Kind == TBuildingSizeKind::bsYoko ? QRect(QPoint(size.P1, row), QPoint(size.P2, row))
                                                                   : QRect(QPoint(column, size.P1), QPoint(column, size.P2));
    FSizeView->update();
}

bool TNewWizardForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::Enter) {
        const auto it = std::find(FSizeFields.begin(), FSizeFields.end(), watched);
        if (it != FSizeFields.end())
            HighlightSize(static_cast<int>(it - FSizeFields.begin()));
    }
    // The event is always passed on, so the edit still gets its focus or hover.
    return QDialog::eventFilter(watched, event);
}

bool TNewWizardForm::TakeOverSizes()
{
    // A storey index past the list has no edits to store, so it counts as success.
    if (FSizeStory >= static_cast<int>(FStoreys.size()))
        return true;
    TWizardStorey& storey = FStoreys[static_cast<size_t>(FSizeStory)];
    for (size_t i = 0; i < FSizeFields.size() && i < storey.Sizes.size(); ++i) {
        Extended value = 0;
        // The first edit that does not read as a number refuses with focus and selection on it;
        // lengths of the edits before it are already stored.
        if (!ReadNumber(FSizeFields[i], value)) {
            FSizeFields[i]->setFocus();
            FSizeFields[i]->selectAll();
            return Refuse(storey.Sizes[i].Kind == TBuildingSizeKind::bsYoko ? QStringLiteral("横寸法が正しくありません")
                                                                            : QStringLiteral("縦寸法が正しくありません"));
        }
        storey.Sizes[i].Size = value;
    }
    // A height the user changed is this storey's own from now on; the storeys above follow it.
    Extended height = 0;
    // A height counts as changed only when its trimmed text differs from the stored height's text;
    // a height that does not read as a number is dropped without refusing.
    if (S(FStoryHeight->text()) != FloatToText(storey.Height) && ReadNumber(FStoryHeight, height)) {
        storey.Height = height;
        storey.IsHeightTyped = true;
    }
    // Run on every success, whether or not a height changed.
    FollowStoreyHeights(FStoreys);
    return true;
}

void TNewWizardForm::SizeTabChanged(int index)
{
    // FIgnoreTabSignals stops the reset below from re-entering this slot.
    if (FIgnoreTabSignals || index < 0 || index == FSizeStory)
        return;
    if (!TakeOverSizes()) {
        FIgnoreTabSignals = true;
        // Puts the tab back on FSizeStory, whose edits still show the refused value.
        FSizeTabs->setCurrentIndex(FSizeStory);
        FIgnoreTabSignals = false;
        return;
    }
    ShowSizeStory(index);
}

void TNewWizardForm::ZoomSizes(Extended delta)
{
    const Extended scale = FSizeView->ReducedScale() + delta;
    if (scale < 10)
        return;
    FSizeView->SetReducedScale(scale);
    // Edit positions depend on the scale, so the intervals are recomputed and the shown storey
    // rebuilt.
    BuildSizes();
    ShowSizeStory(FSizeStory);
}

} // namespace kalvora::app
