# The peer of `lobex-export --format png, svg, pdf`: gnuplot draws the same
# values as a polar chart of both polarizations into a file of the same size.
#   gnuplot -e "data='values.dat'; out='chart.png'; width=..; height=..; term='pngcairo'" polar.gp
# values.dat: azimuth, horizontal and vertical value per line. term is one of
# gnuplot's terminals (pngcairo by default, png, svg; pdfcairo takes width
# and height in inches).
if (!exists("term")) term = "pngcairo"
if (term eq "pdfcairo") {
    set terminal pdfcairo size width, height font "Arial,8"
} else {
    set terminal term size width, height font "Arial,8"
}
set output out
set polar
set angles degrees
set theta clockwise top
set grid polar 10
set border polar
unset xtics
unset ytics
set rrange [0:1]
set rtics 0.2 format "%.1f" nomirror
set ttics 0, 30 format "%g°" font ",7"
set size square
set margins 2, 2, 2, 2
set key bottom right
plot data using 1:2 with lines linecolor rgb "red" linewidth 2 title "Horizontal", \
     data using 1:3 with lines linecolor rgb "blue" linewidth 2 title "Vertical"
