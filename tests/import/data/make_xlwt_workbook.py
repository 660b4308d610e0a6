#!/usr/bin/env python3
# Writes xlwt_rubrica.xls, a small BIFF8 workbook made by a real writer (Debian's python3-xlwt),
# committed beside this script so the tests need no Python. Run once: python3 make_xlwt_workbook.py
import datetime
import os
import xlwt

book = xlwt.Workbook(encoding="utf-8")
date_style = xlwt.easyxf(num_format_str="dd/mm/yyyy")
sheet = book.add_sheet("Destinatari")
header = ["Nome", "Via", "Cap", "Citt\u00e0", "Importo", "Data"]
for column, text in enumerate(header):
    sheet.write(0, column, text)
rows = [
    ("Mario Rossi", "Via Roma 1", 20121, "Milano", 12.5, datetime.date(2024, 3, 1)),
    ("Anna Bianchi", "Corso Italia 22", 10121, "Torino", 1000, datetime.date(1999, 12, 31)),
    ("\u00c8lena D'Amico", "Piazza Duomo 3", 50122, "Firenze", -3.75, datetime.date(2000, 2, 29)),
]
for row, values in enumerate(rows, start=1):
    for column, value in enumerate(values):
        if isinstance(value, datetime.date):
            sheet.write(row, column, value, date_style)
        else:
            sheet.write(row, column, value)
sheet.col(1).width = 6000
second = book.add_sheet("Note \u20ac")
second.write(0, 0, "Prezzo \u20ac")
second.write(1, 0, 42)
second.write(2, 0, True)
second.write(3, 0, xlwt.Formula("A2*2"))
book.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "xlwt_rubrica.xls"))
