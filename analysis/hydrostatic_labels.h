#pragma once
// The hydrostatic data a model shows in its wire-frame views: marked and
// labelled centres (buoyancy, metacentre, flotation, lateral plane) and, in the
// profile, the curve of sectional areas.

class TVeskHydrostaticCalc;
class TVeskViewport;

// Brings Calc to the project's design draft with the parts the display options
// ask for, calculating only when that changed something, and draws nothing
// while the calculation reports an error.
void DrawHydrostaticLabels(TVeskHydrostaticCalc& Calc, TVeskViewport& Viewport);
