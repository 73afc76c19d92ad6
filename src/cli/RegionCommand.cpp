/*
 * Prints the standard region number of a municipality named by prefecture and city, looked up in
 * the city list of the chosen data folder.
 */
#include "cli/Commands.h"

#include "database/CityDatabase.h"

#include <iostream>

namespace kalvora::cli {

int RunRegion(const std::vector<std::string>& args)
{
    std::vector<std::string> names;
    std::string dataDir;
    std::vector<std::string> given;
    // Any argument not starting with "--" counts as a name, so "-x" is taken as a prefecture or
    // city.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data") {
            if (IsRepeatedOption(given, args[i])) {
                std::cerr << "kalvora-cli region: " << RepeatedOptionMessage(args[i]) << '\n';
                return 2;
            }
            if (i + 1 >= args.size()) {
                std::cerr << "kalvora-cli region: --data にはフォルダを指定してください\n";
                return 2;
            }
            dataDir = args[++i];
        } else if (args[i].starts_with("--")) {
            std::cerr << "kalvora-cli region: 不明なオプションです: " << args[i] << '\n';
            return 2;
        } else
            names.push_back(args[i]);
    }
    // Exactly two names are needed: the prefecture first, then the city.
    if (names.size() != 2) {
        std::cerr << UsageLine("region");
        return 2;
    }
    TCityDatabase cities;
    // The folder is the `--data` one if given, else the saved or initial material folder holding
    // the city list file.
    cities.SetPath(DataFolderHolding(dataDir, TCityDatabase::FileName));
    cities.SetPrefecture(names[0]);
    cities.SetCity(names[1]);
    const int region = cities.StandardRegion();
    // Region 0 is taken as "not in the list" and gives exit status 1, apart from the usage errors'
    // 2.
    if (region == 0) {
        std::cerr << "kalvora-cli region: " << names[0] << " " << names[1] << " は市町村リストにありません\n";
        return 1;
    }
    std::cout << region << '\n';
    return 0;
}

} // namespace kalvora::cli
