#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Listens on the accessibility bus as a screen reader does and prints, one line each, the
# events of the process given as the argument that tell of a new text: a name that changed
# and an object that shows. Each line is the event type, the source's role, its name and
# the event's data, tab-separated, line breaks written as \n. "ready" comes first, once
# the listeners are registered.
import sys

import pyatspi

watched = int(sys.argv[1])


def clean(text):
    return str(text).replace("\\", "\\\\").replace("\n", "\\n").replace("\t", " ")


def on_event(event):
    try:
        source = event.source
        if source is None or source.get_process_id() != watched:
            return
        data = event.any_data if isinstance(event.any_data, str) else ""
        print("\t".join([event.type, clean(source.getRoleName()), clean(source.name), clean(data)]), flush=True)
    except Exception as error:  # a source gone before it was asked
        print("error\t" + clean(repr(error)), flush=True)


pyatspi.Registry.registerEventListener(on_event, "object:property-change:accessible-name",
                                       "object:state-changed:showing")
print("ready", flush=True)
pyatspi.Registry.start()
