/*
 * Turns a building's part tree into compact XML text through the document writer, and back into a
 * new building through the document reader. It also addresses parts by index paths, so a position
 * found in one tree can be found again in a restored copy. Taking and restoring share the 部位 root
 * element. PartAtPath(root, PartPath(p)) gives p back when root is p's top owner.
 */
#include "document/BuildingSnapshot.h"

#include "base/Errors.h"
#include "document/PartElements.h"

#include <algorithm>
#include <sstream>

namespace kalvora {

namespace {

constexpr const char* kSnapshotName = "建物の状態";

} // namespace

std::string TakeBuildingSnapshot(const TBuilding& building)
{
    pugi::xml_document doc;
    WritePartElement(doc, building);
    std::ostringstream out;
    // Raw form: no indentation, no declaration; the text is only ever read by the reader below.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return std::move(out).str();
}

std::unique_ptr<TBuilding> RestoreBuildingSnapshot(std::string_view snapshot)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(snapshot.data(), snapshot.size(), pugi::parse_default, pugi::encoding_utf8);
    // The root must be the 部位 element that WritePartElement wrote; a parse failure or any other
    // root throws before a building is made.
    const pugi::xml_node element = doc.child("部位");
    if (!parsed || !element)
        throw EFileError(std::string(kSnapshotName) + ": 建物データではありません");
    auto building = std::make_unique<TBuilding>();
    // The reader is named 建物の状態, so its errors name the snapshot instead of a file.
    ReadBuildingElement(TDocumentReader(kSnapshotName), element, *building);
    return building;
}

std::vector<int> PartPath(const TBasePart& part)
{
    std::vector<int> path;
    // Climbs from the part to its top owner, collecting the part's index in each owner bottom-up,
    // hence the reverse below.
    for (const TBasePart* node = &part; node->Owner; node = node->Owner)
        path.push_back(node->Owner->IndexOf(node));
    std::reverse(path.begin(), path.end());
    return path;
}

TBasePart* PartAtPath(TBasePart& root, const std::vector<int>& path)
{
    TBasePart* node = &root;
    for (const int index : path) {
        // A path from another tree may not fit: an index outside the node's children ends the walk
        // with nullptr instead of reaching past them.
        if (index < 0 || index >= node->PartCount())
            return nullptr;
        node = node->GetPart(index);
    }
    return node;
}

} // namespace kalvora
