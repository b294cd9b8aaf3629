[TShipLines]
Name=ship
Length=10
Beam=3
Frames=0
Draft=1
Skip6=0
Skip7=0
Skip8=0
Skip9=0
Skip10=0
Skip11=0
Skip12=0
Skip13=0
Skip14=0
Skip15=0
Skip16=0
Skip17=0
Skip18=0
Skip19=0
Skip20=0
Skip21=0
Skip22=0
Skip23=0
Skip24=0
Skip25=0
Skip26=0
Skip27=0
Kind=grid
Degree=3
Columns=2
Rows=3
0 1.5 0 1
0 1.5 0.75 1
0 1.5 1.5 1
10 1.5 0 1
10 1.5 0.75 1
10 1.5 1.5 1

[TBSplineSurface]
Name=deck
Degree=3
Columns=3
Rows=2
0 0 2 1
0 1.5 2 1
5 0 2 1
5 1.5 2 1
10 0 2 1
10 1.5 2 1
[TContours]
Count=3
1 5.0
2 -1.5
3 0.8
