// The frame's entity and light lists. Each submission appends a heap copy at
// the tail, so the submitter may reuse its own record from frame to frame.
#include "render/entity_list.h"

#include <stdlib.h>

Entity *g_entityList;
PointLight *g_lightList;

// Frames whose render returns before drawing leave their records behind,
// and the next drawn frame draws them all. One skipped frame leaves one
// entity and one light; a run of them would grow the lists without end (and
// make every append walk longer), so a list holds at most this many records
// and gives up its oldest, the stalest pose, to take a new one.
static const int MAX_LIST_RECORDS = 16;

// The same walk for both lists: find the null link at the tail, counting the
// records on the way; at the bound, release the head first.
template <typename Record> static void AppendCopy(Record **head, const Record *record)
{
    Record *copy = (Record *)malloc(sizeof(Record));
    if (!copy)
        return; // the frame goes on without this record
    *copy = *record;
    copy->next = 0;

    int count = 0;
    for (Record *at = *head; at; at = at->next)
        ++count;
    if (count >= MAX_LIST_RECORDS)
    {
        Record *oldest = *head;
        *head = oldest->next;
        free(oldest);
    }

    Record **link = head;
    while (*link)
        link = &(*link)->next;
    *link = copy;
}

void SubmitEntity(const Entity *entity)
{
    AppendCopy(&g_entityList, entity);
}

void SubmitLight(const PointLight *light)
{
    AppendCopy(&g_lightList, light);
}

// The record farthest from the head goes first.
static void FreeLightChain(PointLight *light)
{
    if (!light)
        return;
    FreeLightChain(light->next);
    free(light);
}

void FreeLightList(void)
{
    FreeLightChain(g_lightList);
    g_lightList = 0;
}
