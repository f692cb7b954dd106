# Reliability against frequency for four circuits: VOACAP's at every whole
# MHz beside hfpath's at the amateur bands, both models.
#   gnuplot -e "datadir='DIR'; output='rel-vs-voacap.svg'" rel-vs-voacap.gp
set terminal svg size 1000,720 font "sans,11" background "white"
set output output
set multiplot layout 2,2
set xrange [0:31]
set yrange [0:1.05]
set xlabel "MHz"
set ylabel "reliability"
set key top right font ",9"
set grid
do for [i=1:4] {
  title = system(sprintf("cat '%s/rel%d-title.txt'", datadir, i))
  set title title font ",10"
  plot sprintf("%s/rel%d-voacap.dat", datadir, i) using 1:2 with linespoints lw 2 pt 7 ps 0.4 lc rgb "#555555" title "VOACAP", \
       sprintf("%s/rel%d-itu.dat", datadir, i) using 1:2 with points pt 5 ps 1.0 lc rgb "#1f77b4" title "hfpath itu", \
       sprintf("%s/rel%d-classic.dat", datadir, i) using 1:2 with points pt 9 ps 1.0 lc rgb "#d62728" title "hfpath classic"
}
unset multiplot
