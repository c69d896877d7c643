#pragma once
// The resource ids of the game's per-location content and of the pictures whose
// ids are the game's own choice: one table each, read by the code that loads them
// and walked by the test that checks the pack holds each id with its kind.
//
// The ids sit in a range of their own (low 15 bits 0x5000-0x53FF, which is all
// the pack looks up), away from every id the game names elsewhere. Entries may
// later share resources in the pack's manifest.
#include <cstdint>

namespace GameResources {

constexpr int kLocationCount = 4;
constexpr int kAreaCount = 3;
constexpr int kWeatherCount = 3;
constexpr int kLocationResourceKinds = 4;
constexpr int kLocationResourceCount = kLocationResourceKinds * kLocationCount * kAreaCount * kWeatherCount;
constexpr int kEquipmentCount = 5;

// The index of LOCATION_RESOURCES of a resource kind (0 world model, 1 location
// animations, 2 world animation binding, 3 camera configuration), location, area
// and weather variant.
constexpr int LocationResourceIndex(int kind, int location, int area, int weather) {
    return kind * 36 + location * 9 + area * 3 + weather;
}

// Data resources (kind 3) by LocationResourceIndex: per row one location, its
// three areas of three weather variants each. The first three world models are
// the American Midwest's of area 0.
constexpr uint32_t LOCATION_RESOURCES[kLocationResourceCount] = {
    // world models
    0x030004AC, 0x030001AD, 0x03000354, 0x03005003, 0x03005004, 0x03005005, 0x03005006, 0x03005007, 0x03005008,  // American Midwest
    0x03005009, 0x0300500A, 0x0300500B, 0x0300500C, 0x0300500D, 0x0300500E, 0x0300500F, 0x03005010, 0x03005011,  // Northern Europe
    0x03005012, 0x03005013, 0x03005014, 0x03005015, 0x03005016, 0x03005017, 0x03005018, 0x03005019, 0x0300501A,  // Western Russia
    0x0300501B, 0x0300501C, 0x0300501D, 0x0300501E, 0x0300501F, 0x03005020, 0x03005021, 0x03005022, 0x03005023,  // Mexico
    // location animations
    0x03005024, 0x03005025, 0x03005026, 0x03005027, 0x03005028, 0x03005029, 0x0300502A, 0x0300502B, 0x0300502C,  // American Midwest
    0x0300502D, 0x0300502E, 0x0300502F, 0x03005030, 0x03005031, 0x03005032, 0x03005033, 0x03005034, 0x03005035,  // Northern Europe
    0x03005036, 0x03005037, 0x03005038, 0x03005039, 0x0300503A, 0x0300503B, 0x0300503C, 0x0300503D, 0x0300503E,  // Western Russia
    0x0300503F, 0x03005040, 0x03005041, 0x03005042, 0x03005043, 0x03005044, 0x03005045, 0x03005046, 0x03005047,  // Mexico
    // world animation bindings
    0x03005048, 0x03005049, 0x0300504A, 0x0300504B, 0x0300504C, 0x0300504D, 0x0300504E, 0x0300504F, 0x03005050,  // American Midwest
    0x03005051, 0x03005052, 0x03005053, 0x03005054, 0x03005055, 0x03005056, 0x03005057, 0x03005058, 0x03005059,  // Northern Europe
    0x0300505A, 0x0300505B, 0x0300505C, 0x0300505D, 0x0300505E, 0x0300505F, 0x03005060, 0x03005061, 0x03005062,  // Western Russia
    0x03005063, 0x03005064, 0x03005065, 0x03005066, 0x03005067, 0x03005068, 0x03005069, 0x0300506A, 0x0300506B,  // Mexico
    // camera configurations
    0x0300506C, 0x0300506D, 0x0300506E, 0x0300506F, 0x03005070, 0x03005071, 0x03005072, 0x03005073, 0x03005074,  // American Midwest
    0x03005075, 0x03005076, 0x03005077, 0x03005078, 0x03005079, 0x0300507A, 0x0300507B, 0x0300507C, 0x0300507D,  // Northern Europe
    0x0300507E, 0x0300507F, 0x03005080, 0x03005081, 0x03005082, 0x03005083, 0x03005084, 0x03005085, 0x03005086,  // Western Russia
    0x03005087, 0x03005088, 0x03005089, 0x0300508A, 0x0300508B, 0x0300508C, 0x0300508D, 0x0300508E, 0x0300508F,  // Mexico
};

// The trip map's background images by location x 3 + weather variant.
constexpr uint32_t CRK_GPS_MAP_LOCATION_BG_RESOURCES[kLocationCount * kWeatherCount] = {
    0x5100, 0x5101, 0x5102, 0x5103, 0x5104, 0x5105, 0x5106, 0x5107, 0x5108, 0x5109, 0x510A, 0x510B};

// The trip map's area masks by location: BMP data (kind 3) that the map reads
// pixel by pixel, not images.
constexpr uint32_t CRK_GPS_MAP_LOCATION_MASK_RESOURCES[kLocationCount] = {
    0x03005110, 0x03005111, 0x03005112, 0x03005113};

// The equipment list's images by equipment type: the unlocked one, then the
// locked one.
constexpr uint32_t CRK_EQUIPMENT_IMAGE_RESOURCES[kEquipmentCount][2] = {
    {0x5120, 0x5121},
    {0x5122, 0x5123},
    {0x5124, 0x5125},
    {0x5126, 0x5127},
    {0x5128, 0x5129}};

}  // namespace GameResources
