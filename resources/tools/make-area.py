#!/usr/bin/env python3
"""Builds resources/area.json, the province, city and district list of the area picker, from the administrative
division data of the npm package china-area-data (its v5/data.json, a map from a division's code to the codes and
names of the divisions under it).

    npm pack china-area-data && tar xzf china-area-data-*.tgz
    python3 resources/tools/make-area.py package/v5/data.json resources/area.json

The output tree, keys always the decimal position of the entry:
    {"0": {"<province>": {"0": {"<city>": ["<district>", ...]}, ...}}, ...}

Shaping rules:
  - Provinces, cities and districts keep the data's order (ascending codes).
  - The city-level entries "市辖区" and "县" of a municipality are the municipality itself: they become one city
    named like the province, holding the districts of both.
  - A district-level "市辖区" is a placeholder of the statistics, not a district: it is left out.
  - A province whose next level is already its districts (Hong Kong, Macao) lists each of them as a city whose one
    district repeats the city's name, and so does a city without districts.
"""
import json
import sys

MUNICIPAL_PARTS = ("市辖区", "县")


def children(data, code):
    return sorted(data.get(code, {}).items(), key=lambda item: int(item[0]))


def districts_of(data, code):
    return [name for _, name in children(data, code) if name != "市辖区"]


def build(data):
    provinces = []
    for province_code, province in children(data, "86"):
        cities = []
        merged = []
        for city_code, city in children(data, province_code):
            if city_code not in data:  # two levels only: the entry is a district
                cities.append((city, [city]))
            elif city in MUNICIPAL_PARTS:
                if not merged:
                    cities.append((province, merged))
                merged.extend(districts_of(data, city_code))
            else:
                cities.append((city, districts_of(data, city_code) or [city]))
        provinces.append((province, cities))
    return {
        str(p): {province: {str(c): {city: districts} for c, (city, districts) in enumerate(cities)}}
        for p, (province, cities) in enumerate(provinces)
    }


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make-area.py <china-area-data v5/data.json> <output area.json>")
    with open(sys.argv[1], encoding="utf-8") as source:
        data = json.load(source)
    with open(sys.argv[2], "w", encoding="utf-8") as target:
        json.dump(build(data), target, ensure_ascii=False, separators=(",", ":"))
        target.write("\n")


if __name__ == "__main__":
    main()
