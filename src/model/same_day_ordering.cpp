#include "model/same_day_ordering.h"

#include <algorithm>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>

namespace kavlo {

namespace {

Decimal signed_amount(const Transaction& t) { return t.type == TransactionType::Credit ? t.amount : -t.amount; }

bool chains_from(const Decimal& start, std::span<const Transaction> group) {
    Decimal running = start;
    for (const Transaction& t : group) {
        running += signed_amount(t);
        if (running != t.current_balance) return false;
    }
    return true;
}

// The group as a graph: balances are nodes, each transaction an edge from its opening to its
// closing balance. The edges leaving a node are kept earliest first.
struct BalanceGraph {
    struct Node {
        std::vector<size_t> edges;
        size_t next_unused = 0;  // edges are taken earliest first, so a cursor marks the used ones
        long long out_minus_in = 0;
    };
    std::unordered_map<Decimal, Node, DecimalHash> nodes;
    bool balanced = true;  // every node has as many edges in as out

    explicit BalanceGraph(std::span<const Transaction> group) {
        nodes.reserve(group.size() * 2);
        for (size_t i = 0; i < group.size(); ++i) {
            Node& from = nodes[opening_balance_of(group[i])];
            from.edges.push_back(i);
            from.out_minus_in += 1;
            nodes[group[i].current_balance].out_minus_in -= 1;
        }
        balanced = std::all_of(nodes.begin(), nodes.end(), [](const auto& n) { return n.second.out_minus_in == 0; });
    }

    // A trail using every edge can only start at the one node with one more edge out than in,
    // or, when every node is balanced, at any node with an edge out.
    bool can_start_complete_trail(const Decimal& start) const {
        auto it = nodes.find(start);
        if (it == nodes.end() || it->second.edges.empty()) return false;
        return balanced || it->second.out_minus_in == 1;
    }
};

// The stack-based Eulerian trail from `start`, taking the earliest unused transaction at each
// step. Returns positions in the group in chain order; fewer than the group when the trail
// cannot reach every transaction.
std::vector<size_t> trail_from(const Decimal& start, std::span<const Transaction> group) {
    BalanceGraph graph(group);
    std::vector<std::pair<Decimal, std::optional<size_t>>> stack{{start, std::nullopt}};
    std::vector<size_t> output;
    output.reserve(group.size());
    while (!stack.empty()) {
        auto it = graph.nodes.find(stack.back().first);
        if (it != graph.nodes.end() && it->second.next_unused < it->second.edges.size()) {
            size_t edge = it->second.edges[it->second.next_unused++];
            stack.emplace_back(group[edge].current_balance, edge);
        } else {
            if (stack.back().second) output.push_back(*stack.back().second);
            stack.pop_back();
        }
    }
    std::reverse(output.begin(), output.end());
    return output;
}

// Tries the start candidates in order and applies the first complete chain. The trail holds
// every transaction of a group whose balances admit no chain as well (it then reaches a dead
// end and backs out), so its order is taken only when it really chains from the start.
// Candidates that cannot start a chain through every transaction are skipped without building
// the trail, and once one that could start it fails, the transactions are not all connected and
// every other candidate fails too: this keeps a long first day linear rather than quadratic.
bool reorder_group(std::span<Transaction> group, const std::vector<Decimal>& candidates) {
    const BalanceGraph degrees(group);
    for (const Decimal& start : candidates) {
        if (!degrees.can_start_complete_trail(start)) continue;
        std::vector<size_t> order = trail_from(start, group);
        if (order.size() != group.size()) return false;
        std::vector<Transaction> chained;
        chained.reserve(group.size());
        for (size_t i : order) chained.push_back(group[i]);
        if (!chains_from(start, chained)) return false;
        std::move(chained.begin(), chained.end(), group.begin());
        return true;
    }
    return false;
}

}  // namespace

Decimal opening_balance_of(const Transaction& transaction) {
    return transaction.current_balance - signed_amount(transaction);
}

bool reorder_same_day_transactions(std::vector<Transaction>& transactions) {
    bool reordered = false;
    std::optional<Decimal> carried;
    size_t begin = 0;
    while (begin < transactions.size()) {
        size_t end = begin + 1;
        while (end < transactions.size() && transactions[end].value_date == transactions[begin].value_date) ++end;
        std::span<Transaction> group(transactions.data() + begin, end - begin);

        std::vector<Decimal> candidates;
        if (carried) {
            candidates.push_back(*carried);
        } else {
            for (const Transaction& t : group) candidates.push_back(opening_balance_of(t));
        }
        if (!chains_from(candidates.front(), group) && reorder_group(group, candidates)) reordered = true;

        carried = group.back().current_balance;
        begin = end;
    }
    return reordered;
}

}  // namespace kavlo
