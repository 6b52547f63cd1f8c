// Variance cut: the box of pixel colours with the largest squared error is
// split across its most varied channel at that channel's mean, until there
// are enough boxes; each box's mean is a palette entry, refined afterwards
// by a few rounds of moving every entry to the mean of its nearest pixels.
// The small, far colours (the pupils, the mouth) get entries of their own
// that a median split would merge into the skin's shades. Everything is
// integer arithmetic with ties broken by position, so the same picture always
// gives the same palette.
#include "icon_palette.h"

#include <algorithm>
#include <stddef.h>
#include <stdint.h>

// ---- Boxes of colours -------------------------------------------------------

struct ColourBox
{
    size_t begin, end; // a range of the pixel colour list
};

static int Channel(const PaletteColour &c, int channel)
{
    return channel == 0 ? c.red : channel == 1 ? c.green : c.blue;
}

// n times the sum of squared deviations from the mean along one channel.
static int64_t ScaledError(const std::vector<PaletteColour> &colours, ColourBox box, int channel)
{
    int64_t sum = 0, squares = 0;
    for (size_t i = box.begin; i < box.end; ++i)
    {
        int64_t v = Channel(colours[i], channel);
        sum += v;
        squares += v * v;
    }
    return (int64_t)(box.end - box.begin) * squares - sum * sum;
}

// The box's sum of squared deviations over the three channels; *channel is
// the channel that contributes most.
static int64_t BoxError(const std::vector<PaletteColour> &colours, ColourBox box, int *channel)
{
    int64_t total = 0, worst = -1;
    for (int c = 0; c < 3; ++c)
    {
        int64_t e = ScaledError(colours, box, c);
        total += e;
        if (e > worst)
        {
            worst = e;
            *channel = c;
        }
    }
    return total / (int64_t)(box.end - box.begin);
}

// Splits the box with the largest error; 0 when every box is one colour.
static int SplitWorstBox(std::vector<PaletteColour> *colours, std::vector<ColourBox> *boxes)
{
    int bestBox = -1, bestChannel = 0;
    int64_t bestError = 0;
    for (size_t b = 0; b < boxes->size(); ++b)
    {
        int channel = 0;
        int64_t error = BoxError(*colours, (*boxes)[b], &channel);
        if (error > bestError)
        {
            bestBox = (int)b;
            bestError = error;
            bestChannel = channel;
        }
    }
    if (bestBox < 0)
        return 0;
    ColourBox box = (*boxes)[(size_t)bestBox];
    std::stable_sort(colours->begin() + (long)box.begin, colours->begin() + (long)box.end,
                     [bestChannel](const PaletteColour &a, const PaletteColour &b)
                     { return Channel(a, bestChannel) < Channel(b, bestChannel); });
    int64_t sum = 0;
    for (size_t i = box.begin; i < box.end; ++i)
        sum += Channel((*colours)[i], bestChannel);
    // The first colour above the mean starts the second box; a box with any
    // error has values on both sides of its mean.
    int64_t count = (int64_t)(box.end - box.begin);
    size_t middle = box.begin;
    while (middle < box.end && (int64_t)Channel((*colours)[middle], bestChannel) * count <= sum)
        ++middle;
    (*boxes)[(size_t)bestBox] = {box.begin, middle};
    boxes->push_back({middle, box.end});
    return 1;
}

static PaletteColour MeanColour(const std::vector<PaletteColour> &colours, ColourBox box)
{
    uint64_t sum[3] = {0, 0, 0};
    for (size_t i = box.begin; i < box.end; ++i)
        for (int channel = 0; channel < 3; ++channel)
            sum[channel] += (uint64_t)Channel(colours[i], channel);
    uint64_t count = (uint64_t)(box.end - box.begin);
    PaletteColour mean;
    mean.red = (uint8_t)((sum[0] + count / 2) / count);
    mean.green = (uint8_t)((sum[1] + count / 2) / count);
    mean.blue = (uint8_t)((sum[2] + count / 2) / count);
    return mean;
}

// ---- The palette image ------------------------------------------------------

static int Distance(PaletteColour a, PaletteColour b)
{
    int dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
    return dr * dr + dg * dg + db * db;
}

// Entry 0 is the transparent black and never chosen for a figure pixel.
static uint8_t NearestEntry(const std::vector<PaletteColour> &palette, PaletteColour colour)
{
    size_t best = 1;
    for (size_t i = 2; i < palette.size(); ++i)
        if (Distance(palette[i], colour) < Distance(palette[best], colour))
            best = i;
    return (uint8_t)best;
}

// Every entry moves to the mean of the pixels nearest to it; an entry that
// wins no pixel stays where it is.
static void RefinePalette(const IconPicture &picture, std::vector<PaletteColour> *palette)
{
    const int rounds = 12;
    for (int round = 0; round < rounds; ++round)
    {
        std::vector<uint64_t> sums(palette->size() * 3, 0), counts(palette->size(), 0);
        for (const IconPixel &p : picture.pixels)
        {
            if (!p.opaque)
                continue;
            size_t entry = NearestEntry(*palette, {p.red, p.green, p.blue});
            sums[entry * 3] += p.red;
            sums[entry * 3 + 1] += p.green;
            sums[entry * 3 + 2] += p.blue;
            ++counts[entry];
        }
        for (size_t e = 1; e < palette->size(); ++e)
        {
            uint64_t n = counts[e];
            if (n == 0)
                continue;
            (*palette)[e] = {(uint8_t)((sums[e * 3] + n / 2) / n),
                             (uint8_t)((sums[e * 3 + 1] + n / 2) / n),
                             (uint8_t)((sums[e * 3 + 2] + n / 2) / n)};
        }
    }
}

void ReducePicture(const IconPicture &picture, int colourCount, PaletteImage *image)
{
    std::vector<PaletteColour> colours;
    for (const IconPixel &p : picture.pixels)
        if (p.opaque)
            colours.push_back({p.red, p.green, p.blue});

    // Entry 0 stays black for the transparent pixels; the figure gets the rest.
    std::vector<ColourBox> boxes;
    if (!colours.empty())
        boxes.push_back({0, colours.size()});
    while ((int)boxes.size() < colourCount - 1 && SplitWorstBox(&colours, &boxes))
    {
    }
    image->size = picture.size;
    image->palette.assign((size_t)colourCount, PaletteColour{0, 0, 0});
    for (size_t b = 0; b < boxes.size(); ++b)
        image->palette[b + 1] = MeanColour(colours, boxes[b]);
    // Unused entries repeat the last colour, so that no figure pixel maps to
    // the transparent black by accident.
    for (size_t i = boxes.size() + 1; i < (size_t)colourCount; ++i)
        image->palette[i] = image->palette[boxes.size()];
    RefinePalette(picture, &image->palette);

    image->indices.resize(picture.pixels.size());
    image->opaque.resize(picture.pixels.size());
    for (size_t i = 0; i < picture.pixels.size(); ++i)
    {
        const IconPixel &p = picture.pixels[i];
        image->opaque[i] = p.opaque;
        image->indices[i] = p.opaque ? NearestEntry(image->palette, {p.red, p.green, p.blue}) : 0;
    }
}
