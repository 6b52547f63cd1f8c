// The layer's lists of live records (windows, pbuffers): singly linked
// through each record's `next`, the newest first.
#pragma once

template <typename T> void LinkLive(T **head, T *record)
{
    record->next = *head;
    *head = record;
}

// Takes the record out of the list; one that is not in it changes nothing.
template <typename T> void UnlinkLive(T **head, T *record)
{
    for (T **link = head; *link; link = &(*link)->next)
        if (*link == record)
        {
            *link = record->next;
            return;
        }
}
