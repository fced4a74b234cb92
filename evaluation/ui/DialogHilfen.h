#pragma once
// Small helpers shared by the dialog windows: Windows-1252 texts into Qt, controls named
// by their resource id (tests find them that way), and a centred row of buttons.

#include <QBoxLayout>
#include <QPushButton>
#include <QString>
#include <initializer_list>
#include <string>

#include "platform/qt/QtText.h"

namespace dlghilfen {

inline QString Q(const std::string& cp1252) { return platform::qt::ToQt(cp1252); }

template <class W>
W* Named(W* w, int id)
{
    w->setObjectName(QString::number(id));
    return w;
}

inline QPushButton* Button(QWidget* parent, const char* text, int id)
{
    return Named(new QPushButton(Q(text), parent), id);
}

inline QHBoxLayout* CentredRow(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* w : widgets) row->addWidget(w);
    row->addStretch();
    return row;
}

}  // namespace dlghilfen
