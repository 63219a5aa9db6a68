#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang and runs each briefly, so that they keep
# compiling and a crash on the inputs they find first is caught. FUZZ_SECONDS sets how long each
# runs (10 by default); for a longer hunt see fuzz/CMakeLists.txt. The GIS and system-text targets
# start from a few seeds made here (a GeoJSON, KML, GeoPackage, FlatGeobuf, GML, VRT, Esri JSON
# and .prj; WKT, PROJJSON and PROJ strings), each GIS seed behind the byte that names its format.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh clang libclang-rt-14-dev
seconds=${FUZZ_SECONDS:-10}
targets=(parse_fuzzer row_fuzzer gis_fuzzer system_fuzzer)

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
    -DTERRAVUE_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT

# GIS seeds: the format's byte (gis_fuzzer.cpp's order), then the file.
gis="$corpus/gis_fuzzer"
mkdir -p "$gis" "$corpus/made"
seed() { # NAME BYTE: the file on standard input behind the byte
    { printf "\\x$2"; cat; } >"$gis/$1"
}
point='{"type":"Feature","properties":{"name":"a","h":1.5},"geometry":{"type":"Point","coordinates":[2,49,10]}}'
echo '{"type":"FeatureCollection","crs":{"type":"name","properties":{"name":"EPSG:4326"}},"features":['"$point"']}' |
    seed geojson 00
echo '<?xml version="1.0"?><kml xmlns="http://www.opengis.net/kml/2.2"><Document><Placemark><name>a</name><Point><coordinates>2,49,10</coordinates></Point></Placemark></Document></kml>' |
    seed kml 01
printf 'lat,lon,name\n49,2,a\n' >"$corpus/made/p.csv"
made() { # FORMAT FILE: the list above as GDAL writes it, small
    OGR_SQLITE_PRAGMA="page_size=512" ogr2ogr -f "$1" "$corpus/made/$2" "$corpus/made/p.csv" \
        -oo X_POSSIBLE_NAMES=lon -oo Y_POSSIBLE_NAMES=lat -a_srs EPSG:4326 -lco SPATIAL_INDEX=NO
}
made GPKG p.gpkg && seed gpkg 02 <"$corpus/made/p.gpkg"
made FlatGeobuf p.fgb && seed fgb 03 <"$corpus/made/p.fgb"
echo '<?xml version="1.0"?><ogr:FeatureCollection xmlns:ogr="http://ogr.maptools.org/" xmlns:gml="http://www.opengis.net/gml"><gml:featureMember><ogr:p><ogr:g><gml:Point srsName="EPSG:4326"><gml:coordinates>49,2</gml:coordinates></gml:Point></ogr:g><ogr:name>a</ogr:name></ogr:p></gml:featureMember></ogr:FeatureCollection>' |
    seed gml 04
echo '<OGRVRTDataSource><OGRVRTLayer name="p"><SrcDataSource>p.csv</SrcDataSource><LayerSRS>EPSG:4326</LayerSRS><GeometryType>wkbPoint</GeometryType><GeometryField encoding="PointFromColumns" x="lon" y="lat"/></OGRVRTLayer></OGRVRTDataSource>' |
    seed vrt 05
echo '{"geometryType":"esriGeometryPoint","spatialReference":{"wkid":4326},"fields":[{"name":"name","type":"esriFieldTypeString"}],"features":[{"attributes":{"name":"a"},"geometry":{"x":2,"y":49}}]}' |
    seed esri 06
echo 'GEOGCS["GCS_WGS_1984",DATUM["D_WGS_1984",SPHEROID["WGS_1984",6378137.0,298.257223563]],PRIMEM["Greenwich",0.0],UNIT["Degree",0.0174532925199433]]' |
    seed prj 07

systems="$corpus/system_fuzzer"
mkdir -p "$systems"
echo 'EPSG:4326' >"$systems/code"
echo '+proj=longlat +ellps=GRS80 +nadgrids=@ntf_r93.gsb,null +type=crs' >"$systems/proj"
projinfo -o WKT2_2019 -q EPSG:27700 >"$systems/wkt"
projinfo -o PROJJSON -q EPSG:4326+5773 >"$systems/projjson"

for target in "${targets[@]}"; do
    mkdir -p "$corpus/$target"
    case $target in
        gis_fuzzer) max_len=32768 ;; # a small GeoPackage takes 18 KB
        *) max_len=4096 ;;
    esac
    echo "Fuzzing $target for ${seconds} s"
    ASAN_OPTIONS=detect_leaks=0 ./build-fuzz/fuzz/$target -max_total_time="$seconds" \
        -max_len="$max_len" -print_final_stats=1 "$corpus/$target" 2>&1 | tail -n 4
done
