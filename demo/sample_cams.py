"""A CAMS consolidated account statement of mutual fund holdings, generated and locked with a
password the way CAMS e-mails it."""
from builders import cams

PASSWORD = "ABCDE1234F"


def samples():
    return [{
        "title": f"CAMS consolidated account statement (mf-cams), password {PASSWORD}",
        "data": cams.build(cams.sample_statement(), PASSWORD),
        "kwargs": {"password": PASSWORD, "filename": "AB12345_31032025153000.pdf"},
    }]
