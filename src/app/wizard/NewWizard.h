#pragma once

#include "wizard/NewBuilding.h"

#include <QDialog>

#include <array>
#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace kalvora {
class TAllMaterialDatabase;
class TBuilding;
class TCityDatabase;
class TMaterialDatabase;
} // namespace kalvora

namespace kalvora::app {

class TBuildingView;

// The new-building wizard: building data and site, a sketch of each storey's outline on a grid,
// the real lengths of the sketch, the insulation arrangement and the constructions. It builds a
// complete new building of its own; the caller takes it with TakeBuilding after the dialog was
// accepted, so a failure or Cancel leaves the open document as it was. The sketch stays from one
// run to the next.
class TNewWizardForm : public QDialog {
    Q_OBJECT
public:
    enum TPage { pgStart, pgHouse, pgPlan, pgSize, pgMethod, pgInsulation, pgMaterial, pgNewName, pgFinish, PageCount };

    TNewWizardForm(TAllMaterialDatabase& materials, TCityDatabase& cities, QWidget* parent = nullptr);
    ~TNewWizardForm() override;

    // The site proposed when the wizard has no prefecture chosen yet.
    void SetProposal(const QString& prefecture, const QString& city);
    // Refills the construction lists and shows the first page; call before each run.
    void Prepare();
    // The start-up check box ("起動時に新規作成ウィザードを表示する").
    bool IsStartupView() const;
    void SetStartupView(bool view);

    // The building made by the last successful finish; empty before and after it was taken.
    std::unique_ptr<TBuilding> TakeBuilding();

    int CurrentPage() const;
    void Next();
    void Back();

private:
    struct TMaterialRow {
        TPartKindType Kind;
        QString Caption;
        QComboBox* Specification = nullptr;
        QComboBox* Insulation = nullptr;
        QLineEdit* Thickness = nullptr;
        QPushButton* Edit = nullptr;
        QLineEdit* NewName = nullptr;
        QLabel* NewNameLabel = nullptr;
        bool Active = false;
        bool NeedsNewName = false;
    };

    QWidget* CreateStartPage();
    QWidget* CreateHousePage();
    QWidget* CreatePlanPage();
    QWidget* CreateSizePage();
    QWidget* CreateMethodPage();
    QWidget* CreateMaterialPage();
    QWidget* CreateNewNamePage();
    QWidget* CreateFinishPage();
    QWidget* Page(const QString& caption, QWidget* content);

    void ShowPage(int page);
    bool IsSkipped(int page) const;
    bool LeaveForward(int page);
    void UpdateButtons();

    // House page.
    void FillCities(const QString& prefecture);
    // The climate region of the chosen city, shown as soon as the city is chosen.
    void ShowRegion();
    // Plan page.
    bool CommitStory();
    void ShowStory(int story);
    void AddStory();
    void DeleteStory();
    void StoryTabChanged(int index);
    void StoryTabMoved(int from, int to);
    void RefreshStoryTabs();
    void SetPlanScale(Extended scale);
    void UpdateExtent();
    bool LeavePlanPage();
    // Size page.
    void BuildSizes();
    void ShowSizeStory(int story);
    bool TakeOverSizes();
    void SizeTabChanged(int index);
    void ZoomSizes(Extended delta);
    void HighlightSize(int field);
    // Construction pages.
    void FillMaterialRows();
    void SpecificationChosen(TMaterialRow& row);
    // Opens the detailed construction dialog on the chosen construction: a new name makes a new
    // construction at the top of the list, the same name changes it in place.
    void EditSpecification(TMaterialRow& row);
    bool LeaveMaterialPage();
    bool LeaveNewNamePage();
    bool Finish();

    bool Refuse(const QString& message);
    TMaterialDatabase& ListOf(TPartKindType kind) const;

    TAllMaterialDatabase& FMaterials;
    TCityDatabase& FCities;
    std::unique_ptr<TBuilding> FResult;
    QString FProposedPrefecture, FProposedCity;

    std::vector<TWizardStorey> FStoreys;
    int FShownStory = 0;
    int FSizeStory = 0;
    bool FIgnoreTabSignals = false;

    QStackedWidget* FPages = nullptr;
    QLabel* FCaption = nullptr;
    QPushButton* FBackButton = nullptr;
    QPushButton* FNextButton = nullptr;
    QPushButton* FCancelButton = nullptr;
    QCheckBox* FStartupView = nullptr;
    std::array<QString, PageCount> FCaptions;

    QComboBox* FForm = nullptr;
    QComboBox* FPrefecture = nullptr;
    QComboBox* FCity = nullptr;
    QComboBox* FStructure = nullptr;
    QLabel* FRegion = nullptr;

    QTabBar* FPlanTabs = nullptr;
    QLineEdit* FStoryTitle = nullptr;
    TBuildingView* FPlanView = nullptr;
    QLineEdit* FGridSpacing = nullptr;
    QComboBox* FPlanDirection = nullptr;
    QCheckBox* FMorePoints = nullptr;
    QLabel* FExtent = nullptr;

    QTabBar* FSizeTabs = nullptr;
    TBuildingView* FSizeView = nullptr;
    QLineEdit* FStoryHeight = nullptr;
    std::vector<QLineEdit*> FSizeFields;

    QRadioButton* FFloorInsulation = nullptr;
    QRadioButton* FFoundationInsulation = nullptr;
    QRadioButton* FCeilingInsulation = nullptr;
    QRadioButton* FRoofInsulation = nullptr;

    std::array<TMaterialRow, 4> FRows; // wall, ceiling, roof, floor
    QComboBox* FFoundationMaterial = nullptr;
    QLineEdit* FFoundationThickness = nullptr;

    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kalvora::app
