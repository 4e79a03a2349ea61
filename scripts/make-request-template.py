#!/usr/bin/python3
"""Writes resources/БланкЗаявки.docx, the carrier order request template.

The program replaces the $NAME$ placeholders with the order's data. Edit the
texts here and run the script again (the output is byte-for-byte the same for
the same input); or edit the .docx in a word processor, keeping the
placeholders as they are.
"""
import os
import sys
import zipfile
from xml.sax.saxutils import escape

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "БланкЗаявки.docx")

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'

# A4, margins 15 mm left and right, 12 mm top and bottom (in twentieths of a point).
PAGE_W, PAGE_H, MARGIN_LR, MARGIN_TB = 11906, 16838, 850, 680
TEXT_W = PAGE_W - 2 * MARGIN_LR
LABEL_W = 3700


def run(text, bold=False, size=None, italic=False):
    props = ""
    if bold:
        props += "<w:b/>"
    if italic:
        props += "<w:i/>"
    if size:
        props += f'<w:sz w:val="{size * 2}"/><w:szCs w:val="{size * 2}"/>'
    rpr = f"<w:rPr>{props}</w:rPr>" if props else ""
    return f'<w:r>{rpr}<w:t xml:space="preserve">{escape(text)}</w:t></w:r>'


def para(*runs, align=None, before=0, after=0, keep=False):
    # Word wants the properties in the schema's order: keepNext, spacing, jc.
    props = "<w:keepNext/>" if keep else ""
    props += f'<w:spacing w:before="{before}" w:after="{after}"/>'
    if align:
        props += f'<w:jc w:val="{align}"/>'
    return f"<w:p><w:pPr>{props}</w:pPr>{''.join(runs)}</w:p>"


def cell(width, content, span=1, shade=None, borders=True):
    props = f'<w:tcW w:w="{width}" w:type="dxa"/>'
    if span > 1:
        props += f'<w:gridSpan w:val="{span}"/>'
    if not borders:
        props += ("<w:tcBorders>" + "".join(f'<w:{e} w:val="nil"/>' for e in ("top", "left", "bottom", "right"))
                  + "</w:tcBorders>")
    if shade:
        props += f'<w:shd w:val="clear" w:color="auto" w:fill="{shade}"/>'
    props += '<w:vAlign w:val="center"/>'
    return f"<w:tc><w:tcPr>{props}</w:tcPr>{content}</w:tc>"


def table(widths, rows, borders=True):
    border = "".join(f'<w:{e} w:val="single" w:sz="4" w:space="0" w:color="808080"/>'
                     for e in ("top", "left", "bottom", "right", "insideH", "insideV"))
    props = (f'<w:tblW w:w="{sum(widths)}" w:type="dxa"/>'
             + (f"<w:tblBorders>{border}</w:tblBorders>" if borders else "")
             + '<w:tblLayout w:type="fixed"/>'
             '<w:tblCellMar><w:top w:w="20" w:type="dxa"/><w:left w:w="85" w:type="dxa"/>'
             '<w:bottom w:w="20" w:type="dxa"/><w:right w:w="85" w:type="dxa"/></w:tblCellMar>')
    grid = "".join(f'<w:gridCol w:w="{w}"/>' for w in widths)
    return f"<w:tbl><w:tblPr>{props}</w:tblPr><w:tblGrid>{grid}</w:tblGrid>{''.join(rows)}</w:tbl>"


def row(*cells, cant_split=True):
    props = "<w:trPr><w:cantSplit/></w:trPr>" if cant_split else ""
    return f"<w:tr>{props}{''.join(cells)}</w:tr>"


def section(title):
    return row(cell(TEXT_W, para(run(title, bold=True)), span=2, shade="E4EAF1"))


def field(label, *value_runs):
    return row(cell(LABEL_W, para(run(label))), cell(TEXT_W - LABEL_W, para(*value_runs)))


CONDITIONS = [
    "Перевозчик подтверждает принятие заявки подписью и печатью и возвращает её Экспедитору "
    "не позднее чем через 2 часа после получения.",
    "Перевозчик отвечает за сохранность груза с момента его принятия к перевозке и до выдачи "
    "грузополучателю в соответствии с Конвенцией о договоре международной дорожной перевозки грузов (КДПГ/CMR).",
    "Водитель присутствует при погрузке и разгрузке, проверяет количество мест и крепление груза; "
    "о расхождениях делается отметка в CMR.",
    "Оплата производится на основании оригиналов CMR с отметкой грузополучателя, счета и акта выполненных работ.",
    "Заявка, переданная по факсу или электронной почте, имеет силу оригинала.",
]


def document():
    body = []
    body.append(para(run("$FIRM$", bold=True), align="right"))
    body.append(para(run("тел.: $FIRM_CONTACT_INFORMATION$", size=9), align="right", after=160))
    body.append(para(run("ЗАЯВКА № $ID$ от $ORDER_DATE$", bold=True, size=14), align="center"))
    body.append(para(run("на перевозку груза автомобильным транспортом в международном сообщении", size=11),
                     align="center", after=120))
    body.append(para(run("Экспедитор "), run("$FIRM$", bold=True), run(" поручает, а Перевозчик "),
                     run("$WORKER_NAME$", bold=True),
                     run(" принимает к исполнению перевозку груза на следующих условиях:"),
                     align="both", after=100))
    rows = [
        section("Перевозчик"),
        field("Перевозчик", run("$WORKER_NAME$", bold=True)),
        field("Менеджер перевозчика", run("$WORKER_MANAGER$")),
        field("Телефон / факс", run("$WORKER_PHONE$ / $WORKER_FAX$")),
        section("Маршрут и сроки"),
        field("Маршрут", run("$ROUTE$", bold=True)),
        field("Место загрузки", run("$LOAD$")),
        field("Подача под загрузку", run("$BEGIN_DATETIME$", bold=True)),
        field("Место разгрузки", run("$UNLOAD$")),
        field("Срок доставки", run("$END_DATETIME$", bold=True)),
        field("Таможня назначения", run("$TO_CUSTOM$")),
        section("Груз"),
        field("Наименование груза", run("$FREIGHT$")),
        field("Грузополучатель", run("$RECEIVER$")),
        field("Экспедиция, документы", run("$EXPEDITION$")),
        section("Транспортное средство"),
        field("Тип подвижного состава", run("$TRANSPORT_TYPE$")),
        field("Параметры ТС", run("$TRANSPORT_DESCRIPTION$")),
        field("Государственный номер", run("$TRANSPORT_NUMBER$")),
        field("Водитель, телефон", run("$DRIVER$, тел. $DRIVER_PHONE$")),
        section("Оплата"),
        field("Ставка фрахта", run("$WAY_PRICE$", bold=True)),
        field("Форма оплаты", run("$CASH_TYPE$")),
        field("Дополнительные условия", run("$MEMO$")),
        section("Штрафные санкции"),
        field("Несвоевременная подача транспорта", run("$DELAY$")),
        field("Просрочка в доставке груза", run("$EXPIRATION$")),
        field("Сверхнормативный простой", run("$DOWNTIME$")),
    ]
    body.append(table([LABEL_W, TEXT_W - LABEL_W], rows))
    body.append(para(run("Общие условия", bold=True), before=160, after=40, keep=True))
    for number, text in enumerate(CONDITIONS, 1):
        body.append(para(run(f"{number}. {text}", size=9), align="both"))
    half = TEXT_W // 2

    def signature(role, name):
        return cell(half, "".join([
            para(run(role, bold=True), before=240),
            para(run(name)),
            para(run("____________________ / ____________________ /"), before=360),
            para(run("подпись                       Ф. И. О.", size=8, italic=True)),
            para(run("М. П."), before=120),
        ]), borders=False)

    body.append(table([half, half], [row(signature("Экспедитор:", "$FIRM$"),
                                         signature("Перевозчик:", "$WORKER_NAME$"))], borders=False))
    section_props = (f'<w:sectPr><w:pgSz w:w="{PAGE_W}" w:h="{PAGE_H}"/>'
                     f'<w:pgMar w:top="{MARGIN_TB}" w:right="{MARGIN_LR}" w:bottom="{MARGIN_TB}" '
                     f'w:left="{MARGIN_LR}" w:header="400" w:footer="400" w:gutter="0"/></w:sectPr>')
    return f'{DECL}<w:document {W}><w:body>{"".join(body)}{section_props}</w:body></w:document>'


STYLES = (f'{DECL}<w:styles {W}><w:docDefaults><w:rPrDefault><w:rPr>'
          '<w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:cs="Times New Roman" '
          'w:eastAsia="Times New Roman"/><w:sz w:val="20"/><w:szCs w:val="20"/>'
          '<w:lang w:val="ru-RU" w:eastAsia="en-US" w:bidi="ar-SA"/></w:rPr></w:rPrDefault>'
          '<w:pPrDefault><w:pPr><w:spacing w:after="0" w:line="240" w:lineRule="auto"/></w:pPr></w:pPrDefault>'
          '</w:docDefaults><w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/>'
          '<w:qFormat/></w:style><w:style w:type="table" w:default="1" w:styleId="TableNormal">'
          '<w:name w:val="Normal Table"/><w:tblPr><w:tblInd w:w="0" w:type="dxa"/><w:tblCellMar>'
          '<w:top w:w="0" w:type="dxa"/><w:left w:w="108" w:type="dxa"/><w:bottom w:w="0" w:type="dxa"/>'
          '<w:right w:w="108" w:type="dxa"/></w:tblCellMar></w:tblPr></w:style></w:styles>')

CONTENT_TYPES = (
    f'{DECL}<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/word/document.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
    '<Override PartName="/word/styles.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>'
    '<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>'
    '</Types>')

PACKAGE_RELS = (
    f'{DECL}<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" '
    'Target="word/document.xml"/>'
    '<Relationship Id="rId2" '
    'Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" '
    'Target="docProps/core.xml"/></Relationships>')

DOCUMENT_RELS = (
    f'{DECL}<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" '
    'Target="styles.xml"/></Relationships>')

CORE = (f'{DECL}<cp:coreProperties '
        'xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" '
        'xmlns:dc="http://purl.org/dc/elements/1.1/">'
        '<dc:title>Заявка на перевозку груза</dc:title><dc:creator>Verholm</dc:creator></cp:coreProperties>')


def main():
    parts = [
        ("[Content_Types].xml", CONTENT_TYPES),
        ("_rels/.rels", PACKAGE_RELS),
        ("word/document.xml", document()),
        ("word/styles.xml", STYLES),
        ("word/_rels/document.xml.rels", DOCUMENT_RELS),
        ("docProps/core.xml", CORE),
    ]
    out = sys.argv[1] if len(sys.argv) > 1 else OUT
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, text in parts:
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, text.encode("utf-8"))
    print(out)


if __name__ == "__main__":
    main()
