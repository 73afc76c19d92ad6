#pragma once

// An example building of examples/ loaded with the shipped material set and calculated, as the
// sheets and the report see it after F9.

#include "calc/StandardCalculation.h"
#include "database/AllMaterialDatabase.h"
#include "database/CityDatabase.h"
#include "document/BuildingFile.h"
#include "model/Building.h"

#include <string>

namespace kalvora::testing {

struct TCalculatedExample {
    TMaterialLists Lists;
    TAllMaterialDatabase Set;
    TCityDatabase Cities;
    TBuilding Building;
    TStandardCalcResult Result;
    TBuildingCalcText Text;

    explicit TCalculatedExample(const std::string& example)
    {
        const std::string data = KALVORA_SOURCE_DIR "/data/InitializeFile/Material";
        Lists.Attach(Set);
        Set.SetMaterialDir(data);
        Set.Load();
        Cities.SetPath(data);
        TBuildingFile document;
        document.FileName = std::string(KALVORA_SOURCE_DIR "/examples/") + example;
        document.Building = &Building;
        document.AllMaterialDB = &Set;
        document.Load();
        Result = RunStandardCalculation(Building, Set, Cities);
        Text = MakeBuildingCalcText(Building, Result);
    }
};

} // namespace kalvora::testing
