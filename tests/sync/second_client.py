#!/usr/bin/python3
# A second CalDAV client on the collection the sync test uses (python3-caldav):
#   second_client.py URL USER PASSWORD mk
#   second_client.py URL USER PASSWORD add UID YYYYMMDDTHHMMSS SUMMARY
#   second_client.py URL USER PASSWORD rename OLD NEW        (the event whose SUMMARY is OLD)
#   second_client.py URL USER PASSWORD delete SUMMARY
#   second_client.py URL USER PASSWORD list                  (the summaries, sorted, one a line)
import sys

import caldav

url, user, password, command = sys.argv[1:5]
args = sys.argv[5:]
client = caldav.DAVClient(url=url, username=user, password=password)
if command == "mk":
    client.mkcalendar(url)
    sys.exit(0)
calendar = client.calendar(url=url)


def by_summary(summary):
    for event in calendar.events():
        event.load()
        if str(event.vobject_instance.vevent.summary.value) == summary:
            return event
    sys.exit("kein Termin " + summary)


if command == "add":
    uid, start, summary = args
    calendar.save_event(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//zweiter//DE\r\nBEGIN:VEVENT\r\n"
        "UID:%s\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;TZID=Europe/Berlin:%s\r\nDURATION:PT1H\r\n"
        "SUMMARY:%s\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n" % (uid, start, summary))
elif command == "rename":
    event = by_summary(args[0])
    event.vobject_instance.vevent.summary.value = args[1]
    event.save()
elif command == "delete":
    by_summary(args[0]).delete()
elif command == "list":
    names = []
    for event in calendar.events():
        event.load()
        names.append(str(event.vobject_instance.vevent.summary.value))
    print("\n".join(sorted(names)))
else:
    sys.exit("unbekannt: " + command)
