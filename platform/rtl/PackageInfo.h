#pragma once
// The module protocol: what a loadable module exports with C linkage, and the
// package description its GetPackageInfoTable returns.

extern "C" {

struct ZorvPackageUnitEntry {
    void (*Initialization)(); // may be null
    void (*Finalization)();   // may be null
};

struct ZorvPackageInfo {
    int UnitCount;                       // number of unit entries
    const ZorvPackageUnitEntry *UnitInfo; // the entries, in unit order
    int TypeCount;                       // number of registered class names
    const char *const *TypeNames;        // the class names, in unit order
    int UnitNameCount;                   // number of unit names
    const char *const *UnitNames;        // the unit names, in unit order
};

using ZorvInitializeFn = void (*)();
using ZorvFinalizeFn = void (*)();
using ZorvGetPackageInfoTableFn = const ZorvPackageInfo *(*)();
}
