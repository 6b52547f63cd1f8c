/*
 * Checks a model's lookups against tables built by one pass over its object chain.
 * LookupsDifferFromWalk fills the tables first, then compares parent links, names with their near
 * misses, the empty name and finally the ids, and returns at the first difference.
 */
#include "model_lookup_oracle.h"

#include <map>
#include <vector>

// For "ab" the probes are "ab", "abx", "ab" plus byte 0x80, "a", "ac", "aB" and "a" plus byte
// 0xE2.
static std::vector<std::string> NearMisses(const std::string &name)
{
    std::vector<std::string> probes = {name, name + "x", name + '\x80'};
    if (!name.empty())
    {
        probes.push_back(name.substr(0, name.size() - 1));
        for (unsigned char flip : {0x01, 0x20, 0x80})
        {
            std::string changed = name;
            changed.back() = (char)(changed.back() ^ flip);
            // A flip can give a zero byte, as 0x20 does on a trailing space. FindObject takes a C
            // string and would see a shorter name than the map does.
            if (changed.back())
                probes.push_back(changed);
        }
    }
    return probes;
}

size_t ObjectCount(const Model *model)
{
    size_t count = 0;
    for (const ModelObject *o = model->objects; o; o = o->next)
        count++;
    return count;
}

std::string LookupsDifferFromWalk(Model *model)
{
    // One pass of the chain: the first object of each name and of each id.
    std::map<std::string, ModelObject *> firstByName;
    std::vector<ModelObject *> firstById(65536, nullptr);
    for (ModelObject *o = model->objects; o; o = o->next)
    {
        // insert leaves an existing key alone, so the first object of a duplicate name wins, as
        // the test below does for ids.
        firstByName.insert({o->name, o});
        if (!firstById[o->nodeId])
            firstById[o->nodeId] = o;
    }
    for (ModelObject *o = model->objects; o; o = o->next)
    {
        // The parent's id is the 16-bit value at byte 4 of the node header. An object without a
        // header, or whose parent id no object has, must have a null parent.
        ModelObject *parent = o->nodeHeader ? firstById[ReadU16(o->nodeHeader + 4)] : nullptr;
        if (o->parent != parent)
            return std::string("the parent of '") + o->name + "'";
        for (const std::string &probe : NearMisses(o->name))
        {
            auto first = firstByName.find(probe);
            ModelObject *expected = first == firstByName.end() ? nullptr : first->second;
            if (FindObject(probe.c_str(), model) != expected)
                return "FindObject('" + probe + "')";
        }
    }
    if (FindObject("", model) != (firstByName.count("") ? firstByName[""] : nullptr))
        return "FindObject('')";
    for (unsigned id = 0; id < 65536; id++)
        if (FindObjectByNodeId(model, (uint16_t)id) != firstById[id])
            return "FindObjectByNodeId(" + std::to_string(id) + ")";
    return "";
}
