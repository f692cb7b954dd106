# MUF by UTC hour, hfpath (both models) against VOACAP, for five circuits in June and
# December at sunspot number 110.  Called by measure.sh with `datadir` (the
# data files measure.py writes) and `output` set.
set terminal svg size 1000,1250 font "sans,11" background "white"
set output output
set multiplot layout 5,2 title "MUF by UTC hour at sunspot number 110: hfpath itu (red) and classic (grey) against VOACAP (blue)"
set xrange [0:23]
set xtics 0,3,21
set yrange [0:*]
set grid
set xlabel "UTC hour"
set ylabel "MHz"
unset key
circuits = "R1-T01 R1-T09 R2-T05 R3-T09 R4-T13"
names = "'222 km' 'US East to London' 'Europe to Tokyo' 'Sydney to London' 'Rio to Lagos'"
do for [i=1:5] {
  do for [m in "06 12"] {
    c = word(circuits, i)
    set title sprintf("%s (%s), %s", c, word(names, i), m eq "06" ? "June" : "December")
    plot sprintf("%s/%s-%s.dat", datadir, c, m) using 1:2 with linespoints lw 2 pt 7 ps 0.5 lc rgb "#c0392b" notitle, \
         ""  using 1:3 with linespoints lw 2 pt 5 ps 0.5 lc rgb "#2e6da4" notitle, \
         ""  using 1:4 with lines lw 1.5 dt 2 lc rgb "#7f7f7f" notitle
  }
}
unset multiplot
