// The name index is a crit-bit tree over the names' bytes: every lookup and
// insertion costs one pass over the name, whatever names a file holds (a
// hash table would let a crafted file make every name collide). The node-id
// index is a table of all 65,536 ids in 256 pages, made as ids turn up, so a
// small model's table stays small.
#include "model/model_index.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

enum
{
    ID_PAGES = 256,
    IDS_PER_PAGE = 256,
    FIRST_BRANCH_ROOM = 64
};

// A branch of the tree: the names below it first differ at byte `byte`, in
// the bit that `otherBits` leaves clear. A link is a ModelObject pointer
// (a leaf), or a branch's index shifted up by one with the low bit set.
struct NameBranch
{
    uintptr_t child[2];
    uint32_t byte; // a name longer than 4 GB cannot be in an image
    uint8_t otherBits;
};

struct ModelIndex
{
    uintptr_t root; // 0 while no object is in
    NameBranch *branches;
    size_t branchCount;
    size_t branchRoom;
    ModelObject ***byNodeId; // ID_PAGES pages (null: no such id); null
                             // until IndexNodeIds
};

static int IsBranch(uintptr_t link)
{
    return (int)(link & 1);
}

static NameBranch *BranchOf(const ModelIndex *index, uintptr_t link)
{
    return &index->branches[link >> 1];
}

// Which child of `branch` a name of `length` bytes goes to.
static int Direction(const NameBranch *branch, const unsigned char *name, size_t length)
{
    unsigned char c = branch->byte < length ? name[branch->byte] : 0;
    return (1 + (branch->otherBits | c)) >> 8;
}

// The leaf whose name shares the most branch decisions with `name`.
static ModelObject *NearestLeaf(const ModelIndex *index, const unsigned char *name, size_t length)
{
    uintptr_t link = index->root;
    while (IsBranch(link))
        link = BranchOf(index, link)->child[Direction(BranchOf(index, link), name, length)];
    return (ModelObject *)link;
}

static int MakeRoomForBranch(ModelIndex *index)
{
    if (index->branchCount < index->branchRoom)
        return 1;
    size_t room = index->branchRoom ? 2 * index->branchRoom : (size_t)FIRST_BRANCH_ROOM;
    NameBranch *grown = (NameBranch *)realloc(index->branches, room * sizeof(NameBranch));
    if (!grown)
        return 0;
    index->branches = grown;
    index->branchRoom = room;
    return 1;
}

// Puts a new branch between the names that differ at `byte` (bit: the
// complement of `otherBits`); `object` goes to the side `direction` does not.
static void InsertBranch(ModelIndex *index, ModelObject *object, uint32_t byte, uint8_t otherBits,
                         int direction)
{
    const unsigned char *name = (const unsigned char *)object->name;
    size_t length = strlen(object->name);
    uintptr_t *where = &index->root;
    while (IsBranch(*where))
    {
        NameBranch *branch = BranchOf(index, *where);
        if (branch->byte > byte || (branch->byte == byte && branch->otherBits > otherBits))
            break;
        where = &branch->child[Direction(branch, name, length)];
    }
    NameBranch *added = &index->branches[index->branchCount];
    added->byte = byte;
    added->otherBits = otherBits;
    added->child[1 - direction] = (uintptr_t)object;
    added->child[direction] = *where;
    *where = ((uintptr_t)index->branchCount << 1) | 1;
    index->branchCount++;
}

// 0 when the index had no memory for it.
static int InsertName(ModelIndex *index, ModelObject *object)
{
    if (!index->root)
    {
        index->root = (uintptr_t)object;
        return 1;
    }
    const unsigned char *name = (const unsigned char *)object->name;
    size_t length = strlen(object->name);
    const unsigned char *nearest = (const unsigned char *)NearestLeaf(index, name, length)->name;
    uint32_t byte = 0;
    while (byte < length && nearest[byte] == name[byte])
        byte++;
    unsigned differ = nearest[byte] ^ name[byte];
    if (!differ)
        return 1; // the name is in already: its first object stays
    if (!MakeRoomForBranch(index))
        return 0;
    // All bits but the highest differing one.
    differ |= differ >> 1;
    differ |= differ >> 2;
    differ |= differ >> 4;
    uint8_t otherBits = (uint8_t)((differ & ~(differ >> 1)) ^ 255);
    int direction = (1 + (otherBits | nearest[byte])) >> 8;
    InsertBranch(index, object, byte, otherBits, direction);
    return 1;
}

void StartModelIndex(Model *model)
{
    model->index = (ModelIndex *)calloc(1, sizeof(ModelIndex));
}

static void FreeIdPages(ModelIndex *index)
{
    if (!index->byNodeId)
        return;
    for (int page = 0; page < ID_PAGES; page++)
        free(index->byNodeId[page]);
    free(index->byNodeId);
    index->byNodeId = 0;
}

void DropModelIndex(Model *model)
{
    if (!model->index)
        return;
    free(model->index->branches);
    FreeIdPages(model->index);
    free(model->index);
    model->index = 0;
}

void IndexAppendedObject(Model *model, ModelObject *object)
{
    if (model->index && !InsertName(model->index, object))
        DropModelIndex(model);
}

// Enters the object under its id unless an earlier one has it; 0 without
// memory for the id's page.
static int IndexNodeId(ModelIndex *index, ModelObject *object)
{
    ModelObject **page = index->byNodeId[object->nodeId / IDS_PER_PAGE];
    if (!page)
    {
        page = (ModelObject **)calloc(IDS_PER_PAGE, sizeof(ModelObject *));
        if (!page)
            return 0;
        index->byNodeId[object->nodeId / IDS_PER_PAGE] = page;
    }
    if (!page[object->nodeId % IDS_PER_PAGE])
        page[object->nodeId % IDS_PER_PAGE] = object;
    return 1;
}

void IndexNodeIds(Model *model)
{
    ModelIndex *index = model->index;
    if (!index)
        return;
    FreeIdPages(index);
    index->byNodeId = (ModelObject ***)calloc(ID_PAGES, sizeof(ModelObject **));
    int complete = index->byNodeId != 0;
    for (ModelObject *object = model->objects; object && complete; object = object->next)
        complete = IndexNodeId(index, object);
    if (!complete)
        DropModelIndex(model);
}

int IndexFindByName(const Model *model, const char *name, ModelObject **found)
{
    const ModelIndex *index = model->index;
    if (!index)
        return 0;
    *found = 0;
    if (!index->root)
        return 1;
    ModelObject *nearest = NearestLeaf(index, (const unsigned char *)name, strlen(name));
    if (strcmp(nearest->name, name) == 0)
        *found = nearest;
    return 1;
}

int IndexFindByNodeId(const Model *model, uint16_t id, ModelObject **found)
{
    if (!model->index || !model->index->byNodeId)
        return 0;
    ModelObject **page = model->index->byNodeId[id / IDS_PER_PAGE];
    *found = page ? page[id % IDS_PER_PAGE] : 0;
    return 1;
}
