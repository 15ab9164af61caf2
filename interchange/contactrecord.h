// A contact into a record and back: the record's code page, capacities and slots, with a report.
#pragma once

#include <cstddef>
#include <vector>

#include "interchange/contact.h"
#include "interchange/importreport.h"
#include "phonebook/adatlap.h"

namespace cimtekercs::interchange {

// A new all-zero record holding the contact. Whatever is cut, replaced or dropped on the way is
// added to `notes`, under the contact's number (1-based, in file order).
TAdatlap ContactToRecord(const Contact& contact, std::size_t number,
                         std::vector<ImportNote>& notes);

// The record's texts in UTF-8, every slot included (empty ones too).
Contact RecordToContact(const TAdatlap& record);
// The same into `contact`, whose texts keep their room: for writing many records.
void RecordToContact(const TAdatlap& record, Contact& contact);

// The contact's name as the report shows it: surname first, as Hungarian names are written.
std::string DisplayName(const Contact& contact);

// An all-zero record: one that was begun and never committed.
bool IsBlank(const TAdatlap& record);

}  // namespace cimtekercs::interchange
