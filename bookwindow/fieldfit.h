// How many characters the phone book window's edits take: a .cir record's capacity, or in a vCard
// book any length, with a tool tip that says which.
#pragma once

class QComboBox;
class QLineEdit;

namespace cimtekercs {

// The edits take what the book keeps: `whole` in a vCard book, else the record's field capacity.
void FitFieldsToBook(bool whole, QLineEdit* vnev, QLineEdit* knev, QLineEdit* enev,
                     QComboBox* orszag, QLineEdit* varos, QLineEdit* irsz, QLineEdit* utca,
                     QLineEdit* hazsz, QComboBox* tel, QComboBox* email, QComboBox* web);

}  // namespace cimtekercs
