// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's widgets, actions, menus and units found as Qt finds its children: by their type and
// the objectName the window gives them, or by their type alone for a unit there is one of. One
// that is not there ends the test with what was looked for, rather than a null pointer crashing
// it somewhere later.
#include <QObject>
#include <QString>
#include <QtGlobal>

template <class T> T *Child(const QObject &parent, const char *name = nullptr) {
    T *const child =
        name ? parent.findChild<T *>(QString::fromLatin1(name)) : parent.findChild<T *>();
    if (!child)
        qFatal("%s has no child %s named %s", parent.metaObject()->className(),
               T::staticMetaObject.className(), name ? name : "(any)");
    return child;
}
