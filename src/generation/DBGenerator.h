#pragma once

#include "generation/SectionGenerator.h"

// The endless mode's generator, which picks segments by difficulty from the design tables. Least form: it has
// no segments to give yet, so it runs out at once and the spawner moves on to its next generator.
class DBGenerator : public SectionGenerator {};
