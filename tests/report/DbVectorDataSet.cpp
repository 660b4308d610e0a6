// The dataset tests' vector engine, built into this binary too so the report adapter is tested
// against a real TDataSet.
#include "db/VectorDataSet.cpp"  // NOLINT(bugprone-suspicious-include)
