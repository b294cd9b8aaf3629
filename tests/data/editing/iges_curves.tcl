# DRAW script (Debian occt-draw) for the IGES fixtures of the marker import:
# curves_m.igs in metres and curves_mm.igs in millimetres hold the same two
# rational B-spline curves. DRAW's shapes are in millimetres, so the poles are
# given in millimetres: the cubic through (0,0,0), (1,1,0), (2,1,0), (3,0,0) m
# on the knots 0,0,0,0,1,1,1,1, and the quadratic through (0,0,0), (1,1,0),
# (2,0,0) m with the weights 1, 2, 1.
pload MODELING DATAEXCHANGE
bsplinecurve cubic 3 2 0 4 1 4  0 0 0 1  1000 1000 0 1  2000 1000 0 1  3000 0 0 1
bsplinecurve quadratic 2 2 0 3 1 3  0 0 0 1  1000 1000 0 2  2000 0 0 1
cvalue cubic 0.5 x y z
puts "cubic at 0.5: [dval x] [dval y] [dval z]"
cvalue quadratic 0.5 x y z
puts "quadratic at 0.5: [dval x] [dval y] [dval z]"
mkedge cubic_edge cubic
mkedge quadratic_edge quadratic
compound cubic_edge quadratic_edge curves
param write.iges.unit M
brepiges curves $out_folder/curves_m.igs
param write.iges.unit MM
brepiges curves $out_folder/curves_mm.igs
exit
