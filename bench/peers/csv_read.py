# The Python peer of scripts/bench: reads a tab-separated batch file into a list of rows.
import csv
import sys

with open(sys.argv[1], newline="", encoding="latin-1") as batch:
    rows = list(csv.reader(batch, delimiter="\t"))
print(len(rows))
