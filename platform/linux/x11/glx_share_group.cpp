/*
 * Keeps the contexts of the share group in one growing array: joining appends, leaving closes the
 * gap, and whichever stands first is offered as the one to share with.
 */
#include "platform/linux/x11/glx_share_group.h"

#include <stdlib.h>

// The members, in no particular order. Written only by the calls below.
static GLXContext *members;
static int memberCount;
static int memberRoom;

GLXContext GlxShareGroupMember(void)
{
    return memberCount > 0 ? members[0] : 0;
}

int GlxJoinShareGroup(GLXContext context)
{
    if (memberCount == memberRoom)
    {
        int room = memberRoom ? memberRoom * 2 : 8;
        GLXContext *bigger = (GLXContext *)realloc(members, (size_t)room * sizeof(GLXContext));
        // On failure realloc leaves the old array as it was, so the existing members stay
        // recorded.
        if (!bigger)
            return 0;
        members = bigger;
        memberRoom = room;
    }
    members[memberCount++] = context;
    return 1;
}

void GlxLeaveShareGroup(GLXContext context)
{
    for (int i = 0; i < memberCount; i++)
        if (members[i] == context)
        {
            // The last member fills the gap: A, B, C without A becomes C, B.
            members[i] = members[--memberCount];
            break;
        }
    if (memberCount == 0)
    {
        free(members);
        members = 0;
        memberRoom = 0;
    }
}

int GlxInShareGroup(GLXContext context)
{
    for (int i = 0; i < memberCount; i++)
        if (members[i] == context)
            return 1;
    return 0;
}
