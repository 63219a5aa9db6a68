// Systems of published datum examples, shared by the datum tests of the core, the point lists and
// the Coordinate Transformation window.
#pragma once

namespace published {

// EPSG Guidance Note 7-2 (IOGP Publication 373-7-2)'s worked example of the geocentric
// translations takes a North Sea point from WGS 84 to ED50 with dX = +84.87 m, dY = +96.49 m,
// dZ = +116.95 m. That shift is not in the EPSG dataset, so this is ED50 defined with it (a shift
// from ED50 to WGS 84 of minus those), in three dimensions so that the height changes.
inline constexpr const char* kEd50NorthSea3D =
    R"w(BOUNDCRS[SOURCECRS[GEOGCRS["ED50 3D",DATUM["European Datum 1950",)w"
    R"w(ELLIPSOID["International 1924",6378388,297]],CS[ellipsoidal,3],)w"
    R"w(AXIS["latitude",north,ANGLEUNIT["degree",0.0174532925199433]],)w"
    R"w(AXIS["longitude",east,ANGLEUNIT["degree",0.0174532925199433]],)w"
    R"w(AXIS["ellipsoidal height",up,LENGTHUNIT["metre",1]]]],)w"
    R"w(TARGETCRS[GEOGCRS["WGS 84",DATUM["World Geodetic System 1984",)w"
    R"w(ELLIPSOID["WGS 84",6378137,298.257223563]],CS[ellipsoidal,3],)w"
    R"w(AXIS["latitude",north,ANGLEUNIT["degree",0.0174532925199433]],)w"
    R"w(AXIS["longitude",east,ANGLEUNIT["degree",0.0174532925199433]],)w"
    R"w(AXIS["ellipsoidal height",up,LENGTHUNIT["metre",1]]]],)w"
    R"w(ABRIDGEDTRANSFORMATION["ED50 to WGS 84, North Sea",)w"
    R"w(METHOD["Geocentric translations (geog3D domain)",ID["EPSG",1035]],)w"
    R"w(PARAMETER["X-axis translation",-84.87,LENGTHUNIT["metre",1]],)w"
    R"w(PARAMETER["Y-axis translation",-96.49,LENGTHUNIT["metre",1]],)w"
    R"w(PARAMETER["Z-axis translation",-116.95,LENGTHUNIT["metre",1]]]])w";

} // namespace published
