# The diagram pages' counterpart in gnuplot: a format-7 list drawn on 34 landscape PDF pages,
# each a 300-m stretch of stations against deviations, with grid and labels.
# gnuplot -e "in='f7-100k.txt'; out='g.pdf'" bench/gnuplot_pages.gp
set terminal pdfcairo size 29.7cm,21cm font "Liberation Sans,9"
set output out
set datafile separator ";"
set grid
set xlabel "Station [m]"
set ylabel "Abweichung [mm]"
set key off
do for [p=0:33] {
    set title sprintf("Seite %d von 34", p + 1)
    set xrange [p * 300:(p + 1) * 300]
    plot in every ::3 using 1:2 with lines lw 0.5
}
