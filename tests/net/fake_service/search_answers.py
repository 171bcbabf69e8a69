"""Answers of the fake App Store search and version-history services.

The search answer is written the way the real service writes it: UTF-8
JSON with three leading blank lines, one member per line, Chinese
characters as raw UTF-8, slashes in addresses escaped as \\/, file sizes as
strings, prices as formatted texts ("免费" for free apps).

Apps are numbered from 0. App i has:
  trackId          1100000000 + i
  trackName        SPECIAL_NAMES[i] for the first apps (written with
                   escapes, see below), "应用 <i>" after them; for a
                   keyword starting "own", "<keyword> <i>" for every app
  version          "1.<i>.0"
  trackViewUrl     https://itunes.apple.com/cn/app/app-<i>/id<trackId>?mt=8
  fileSizeBytes    "<(i + 1) * 1000000 + 123456>"
  formattedPrice   "免费" when i % 4 == 2, else "¥6.00"
  artworkUrl60     <base>/artwork/<trackId>/source/60x60bb.<ext>, ext gif
                   when i % 10 == 3, bmp when i % 10 == 7, else jpg; for the
                   keyword "heldicons" <base>/artwork/<trackId>/held/60x60bb.bmp;
                   for a keyword starting "own" followed by "?for=<keyword>",
                   so the request log tells whose rows asked for their icons
So a 50-app answer has 12 free apps (2, 6, ..., 46) and a 200-app answer 50.

Version history of app id N (a decimal number): 3 + N % 5 versions; version
k (from 0) has "bundle_version" "<k + 1>.0.<N % 10>",
"external_identifier" 810000000 + 1000 * k + N % 1000, written as a number,
and "created_at" "2016-<k + 1>-01T00:00:00Z" (two-digit month). App 6 has
versions without dates; the versions of app 7 have dates that are none
(BAD_DATES, one per version).
"""

import json
import urllib.parse

# (trackName exactly as written in the answer, the text it stands for)
SPECIAL_NAMES = [
    (r'\"引号\" 反斜杠\\ 斜杠\/ 点\u00b7 破折\u2014', '"引号" 反斜杠\\ 斜杠/ 点· 破折—'),
    ('運動誠錦 繁體版', '運動誠錦 繁體版'),
    (r'\u6e38\u620f\u5927\u5168\ud83d\ude00', '游戏大全\U0001F600'),
    (r'Pro\u2122 Edition', 'Pro\u2122 Edition'),
    (r'C:\\運\\誠\\', 'C:\\運\\誠\\'),
]

FREE_PRICE = "免费"
PAID_PRICE = "¥6.00"


class Raw(str):
    """A JSON literal written as it stands."""


class Obj(list):
    """A JSON object as a list of (name, value) pairs, kept in order."""


# "created_at" values of app 7's versions: no calendar date, each one.
BAD_DATES = [
    "2016-02-30T00:00:00Z",
    "2016-13-01T00:00:00Z",
    Raw("1451606400"),
    "2016-01-01T00:00:00Z and later",
    "昨天",
]


def write_json(value, indent=0):
    pad = " " * indent
    if isinstance(value, Raw):
        return str(value)
    if isinstance(value, str):
        return json.dumps(value, ensure_ascii=False).replace("/", "\\/")
    if isinstance(value, bool) or value is None or isinstance(value, (int, float)):
        return json.dumps(value)
    if isinstance(value, Obj):
        members = [pad + " " + json.dumps(key) + ":" + write_json(item, indent + 1)
                   for key, item in value]
        return "{\n" + ",\n".join(members) + "}"
    return "[" + ", ".join(write_json(item, indent) for item in value) + "]"


def track_id(index):
    return 1100000000 + index


def app(index, base, held=False, owner=None):
    ident = track_id(index)
    if owner:
        name = "%s %d" % (owner, index)
    elif index < len(SPECIAL_NAMES):
        name = Raw('"' + SPECIAL_NAMES[index][0] + '"')
    else:
        name = "应用 %d" % index
    extension = "gif" if index % 10 == 3 else "bmp" if index % 10 == 7 else "jpg"
    if held:
        extension = "bmp"
    artwork = "%s/artwork/%d/%s/" % (base, ident, "held" if held else "source")
    whose = "?for=" + urllib.parse.quote(owner) if owner else ""
    free = index % 4 == 2
    page = "https://itunes.apple.com/cn/app/app-%d/id%d?mt=8" % (index, ident)
    shots = ["https://is1-ssl.mzstatic.com/image/thumb/Purple/%d/%d/392x696bb.jpg" % (ident, n)
             for n in range(1, 5)]
    return Obj([
        ("screenshotUrls", shots),
        ("ipadScreenshotUrls", shots[:2]),
        ("appletvScreenshotUrls", []),
        ("artworkUrl60", artwork + "60x60bb." + extension + whose),
        ("artworkUrl512", artwork + "512x512bb." + extension + whose),
        ("artworkUrl100", artwork + "100x100bb." + extension + whose),
        ("artistViewUrl", "https://itunes.apple.com/cn/developer/id%d?uo=4" % (ident + 7)),
        ("supportedDevices", ["iPhone5s-iPhone5s", "iPadAir-iPadAir", "iPhone7-iPhone7"]),
        ("advisories", ["偶尔/轻微的卡通或幻想暴力"] if index % 3 == 0 else []),
        ("isGameCenterEnabled", index % 2 == 0),
        ("kind", "software"),
        ("features", ["iosUniversal"]),
        ("trackCensoredName", name),
        ("languageCodesISO2A", ["EN", "ZH"]),
        ("fileSizeBytes", "%d" % ((index + 1) * 1000000 + 123456)),
        ("contentAdvisoryRating", "4+"),
        ("averageUserRatingForCurrentVersion", 4.5),
        ("userRatingCountForCurrentVersion", 100 + index),
        ("trackViewUrl", page),
        ("trackContentRating", "4+"),
        ("minimumOsVersion", "8.0"),
        ("currency", "CNY"),
        ("wrapperType", "software"),
        ("version", "1.%d.0" % index),
        ("description", Raw('"第一行\\n第二行：\\"精彩\\" 内容 \\\\ 结束\\t\\u263a"')),
        ("releaseNotes", "修复了已知问题。\n提升了稳定性。"),
        ("genres", ["游戏", "动作"]),
        ("artistId", ident + 7),
        ("artistName", "开发者 %d" % index),
        ("price", 0.0 if free else 6.0),
        ("bundleId", "com.example.app%d" % index),
        ("trackId", ident),
        ("trackName", name),
        ("releaseDate", "2016-11-30T08:00:00Z"),
        ("sellerName", "Example Co., Ltd."),
        ("formattedPrice", FREE_PRICE if free else PAID_PRICE),
        ("primaryGenreName", "Games"),
        ("isVppDeviceBasedLicensingEnabled", True),
        ("currentVersionReleaseDate", "2016-12-01T10:00:00Z"),
        ("primaryGenreId", 6014),
        ("genreIds", ["6014", "7001"]),
        ("averageUserRating", 4.0),
        ("userRatingCount", 1000 + index),
    ])


def results_answer(apps):
    items = ",\n".join(write_json(item) for item in apps)
    return ("\n\n\n{\n \"resultCount\":%d,\n \"results\": [\n%s]\n}\n"
            % (len(apps), items)).encode("utf-8")


def search_answer(keyword, limit, base):
    """(status, body) for a search for `keyword` with `limit` results."""
    if keyword == "empty":
        return 200, results_answer([])
    if keyword == "error500":
        return 500, b"<html><body><h1>500 Internal Server Error</h1></body></html>"
    if keyword == "emptybody":
        return 200, b""
    if keyword == "wrongshape":
        return 200, ('{"errorMessage":"Invalid value(s) for key(s): [resultEntity]",'
                     '"queryParameters":{"output":"json","entity":"software"}}').encode()
    if keyword == "resultsobject":
        return 200, b'{"resultCount":1,"results":{"trackName":"x","version":"1"}}'
    held = keyword == "heldicons"
    owner = keyword if keyword.startswith("own") else None
    return 200, results_answer([app(index, base, held, owner) for index in range(limit)])


def lookup_answer(app_id, base):
    """The body of a lookup of app `app_id`: that app alone, or none."""
    index = int(app_id) - track_id(0)
    return results_answer([app(index, base)] if 0 <= index < 200 else [])


def history_answer(app_id):
    """(status, body) of the version history of `app_id`."""
    if app_id == "500":
        return 500, b"<html><body><h1>500 Internal Server Error</h1></body></html>"
    if not app_id.isdigit() or app_id == "404":
        return 404, b'{"detail":"Not found."}'
    if app_id == "1":
        return 200, b'{"error":"unknown app"}'
    if app_id == "2":
        return 200, b'{"versions":[]}'
    number = int(app_id)
    versions = []
    for k in range(3 + number % 5):
        version = Obj([
            ("bundle_version", "%d.0.%d" % (k + 1, number % 10)),
            ("external_identifier", Raw("%d" % (810000000 + 1000 * k + number % 1000))),
        ])
        if number == 7:
            version.append(("created_at", BAD_DATES[k]))
        elif number != 6:
            version.append(("created_at", "2016-%02d-01T00:00:00Z" % (k + 1)))
        versions.append(version)
    body = '{"app_id":%d,"versions":[%s]}' % (
        number, ",".join(write_json(version) for version in versions))
    return 200, body.encode("utf-8")
