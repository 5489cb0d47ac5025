/*
 * Decides, for each imported entry, which texts stay, which are emptied and which give way to a
 * fixed code, following the actions of one exchange plan. The constructor loads the actions into
 * m_acoes in key order and parses their filters once; Aplica only reads them afterwards, so one
 * object can serve many entries. Aplica starts from a result that keeps the texts as they came,
 * looks for the first matching action separately for the debit side, the credit side, the history
 * and each split, and overwrites just those fields. PlanoTroca_Casa does the matching and
 * PlanoTroca_Decide turns an action number into a result.
 */
#include "platform/importacao/PlanoTrocaImportacao.h"

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace zorv {

namespace {

// Sorts the items of the text into exact values and prefixes; empty items are dropped, so a
// trailing ";" adds nothing. For example "12*; 30 ;" gives the prefix "12" and the exact value
// "30". A lone "*" gives an empty prefix, which matches whatever text is tested, yet the filter
// does not count as empty.
TAplicaPlanoTroca::Filtro PlanoTroca_Filtro(const QString &texto)
{
    TAplicaPlanoTroca::Filtro f;
    for (QStringView item : QStringView(texto).split(u';')) {
        item = item.trimmed();
        if (item.isEmpty())
            continue;
        if (item.endsWith(u'*'))
            f.prefixos.append(item.chopped(1).trimmed().toString());
        else
            f.iguais.append(item.toString());
    }
    f.vazio = f.iguais.isEmpty() && f.prefixos.isEmpty();
    return f;
}

// 'TRUE' / 'FALSE', or any text beginning with S (sim) / N (não).
bool PlanoTroca_Booleano(const QVariant &v)
{
    // A null or empty value reads as false, as does text in none of the accepted forms.
    const QString s = v.toString().trimmed().toUpper();
    return s == u"TRUE" || s.startsWith(u'S') || s == u"T" || s == u"1";
}

// For accounts, centres and the history, action 1 empties and action 2 fixes; for participants
// both 1 and 2 fix. Other numbers keep the text. Action 2 with code 57 gives Fixo and 57, while
// with code 0 it gives Branco. The text is filled in only when it is kept.
ResultadoCampoTroca PlanoTroca_Decide(int acao, int fixo, const QString &texto, bool participante)
{
    ResultadoCampoTroca r;
    const bool ehFixo = participante ? (acao == 1 || acao == 2) : acao == 2;
    if (ehFixo) {
        if (fixo > 0) {
            r.destino = TDestinoTroca::Fixo;
            r.codigo = fixo;
        } else {
            r.destino = TDestinoTroca::Branco;
        }
    } else if (!participante && acao == 1) {
        r.destino = TDestinoTroca::Branco;
    } else {
        r.texto = texto;
    }
    return r;
}

ResultadoCampoTroca PlanoTroca_Manter(const QString &texto)
{
    ResultadoCampoTroca r;
    r.texto = texto;
    return r;
}

enum class PlanoTroca_Lado { Debito, Credito, Nenhum };

} // namespace

// The value must arrive trimmed, since the comparison is exact. The empty filter is tested first
// because its two lists hold nothing to match, and it has to accept whatever comes.
bool TAplicaPlanoTroca::Filtro::Aceita(const QString &valorAparado) const
{
    if (vazio)
        return true;
    for (const QString &s : iguais)
        if (s == valorAparado)
            return true;
    for (const QString &p : prefixos)
        if (valorAparado.startsWith(p))
            return true;
    return false;
}

bool TAplicaPlanoTroca::FiltroAceita(const QString &filtro, const QString &valor)
{
    return PlanoTroca_Filtro(filtro).Aceita(valor.trimmed());
}

TAplicaPlanoTroca::TAplicaPlanoTroca(Connection &c, int planoTroca) : m_plano(planoTroca)
{
    QSqlQuery q = Sql::query(
        c,
        QStringLiteral(
            "SELECT BDCHAVE, BDCODCENTRO, BDCTAUNICA, BDCCUNICO, BDTERUNICO, BDDEBITOFIL, BDCREDITOFIL, BDCCDEBFIL, "
            "BDCCCREFIL, BDTERDEBFIL, BDTERCREFIL, BDAPLICAFILTROHIST, BDHISTFIL, BDACAODEBITO, BDACAOCREDITO, "
            "BDDEBITOACAO, BDCREDITOACAO, BDACAOCCDEB, BDACAOCCCRE, BDCCDEBACAO, BDCCCREACAO, BDACAOHIST, "
            "BDCODTPHIACAO, BDACAOTERDEB, BDACAOTERCRE, BDCODTERCEIROD, BDCODTERCEIROC, BDCODEMPREEACAOD, "
            "BDCODEMPREEACAOC, BDCODUNIIMOBACAOD, BDCODUNIIMOBACAOC "
            "FROM ZORV_PLANOTROCA_TINTACOES WHERE BDCODPLATROCAINT = ? ORDER BY BDCHAVE"),
        {planoTroca});
    while (q.next()) {
        // The indexes below follow the column order of the SELECT, so a column inserted or moved
        // there shifts them. Null numbers read as 0, which means keep for an action and no code
        // for a fixed value.
        Acao a;
        a.chave = q.value(0).toInt();
        a.temCC = q.value(1).toInt() > 0;
        a.ctaUnica = PlanoTroca_Booleano(q.value(2));
        a.ccUnico = PlanoTroca_Booleano(q.value(3));
        a.terUnico = PlanoTroca_Booleano(q.value(4));
        a.debito = PlanoTroca_Filtro(q.value(5).toString());
        a.credito = PlanoTroca_Filtro(q.value(6).toString());
        a.ccDeb = PlanoTroca_Filtro(q.value(7).toString());
        a.ccCre = PlanoTroca_Filtro(q.value(8).toString());
        a.terDeb = PlanoTroca_Filtro(q.value(9).toString());
        a.terCre = PlanoTroca_Filtro(q.value(10).toString());
        a.aplicaHist = PlanoTroca_Booleano(q.value(11));
        a.hist = PlanoTroca_Filtro(q.value(12).toString());
        a.acaoDebito = q.value(13).toInt();
        a.acaoCredito = q.value(14).toInt();
        a.debitoFixo = q.value(15).toInt();
        a.creditoFixo = q.value(16).toInt();
        a.acaoCCDeb = q.value(17).toInt();
        a.acaoCCCre = q.value(18).toInt();
        a.ccDebFixo = q.value(19).toInt();
        a.ccCreFixo = q.value(20).toInt();
        a.acaoHist = q.value(21).toInt();
        a.histFixo = q.value(22).toInt();
        a.acaoTerDeb = q.value(23).toInt();
        a.acaoTerCre = q.value(24).toInt();
        a.terDebFixo = q.value(25).toInt();
        a.terCreFixo = q.value(26).toInt();
        a.empreeD = q.value(27).toInt();
        a.empreeC = q.value(28).toInt();
        a.uniD = q.value(29).toInt();
        a.uniC = q.value(30).toInt();
        // With a single filter for both sides, text left in the credit column must have no say, so
        // the credit filter goes back to the empty one. The same holds for the centre and
        // participant filters below.
        if (a.ctaUnica)
            a.credito = Filtro();
        if (a.ccUnico)
            a.ccCre = Filtro();
        if (a.terUnico)
            a.terCre = Filtro();
        m_acoes.push_back(std::move(a));
    }
}

namespace {

struct PlanoTroca_Textos {
    QString debito, credito, terD, terC, hist;
    std::vector<QString> centros;
    std::vector<bool> ladoCredito;
};

// Whether a matches the record for the field of side lado; split: the index
// of the split whose centre is being decided (-1: none).
bool PlanoTroca_Casa(const TAplicaPlanoTroca::Acao &a, const PlanoTroca_Textos &t, PlanoTroca_Lado lado, int split)
{
    // Accounts.
    if (a.ctaUnica) {
        // The single filter is tested against the account of the side being decided. The history
        // belongs to no side, so there a match on either account is enough. With separate filters,
        // in the branch after this one, both accounts must match whichever side is decided: debit
        // "1*" and credit "2*" leave an entry from 11 to 31 untouched on both sides.
        if (!a.debito.vazio) {
            if (lado == PlanoTroca_Lado::Debito) {
                if (!a.debito.Aceita(t.debito))
                    return false;
            } else if (lado == PlanoTroca_Lado::Credito) {
                if (!a.debito.Aceita(t.credito))
                    return false;
            } else if (!a.debito.Aceita(t.debito) && !a.debito.Aceita(t.credito)) {
                return false;
            }
        }
    } else if (!a.debito.Aceita(t.debito) || !a.credito.Aceita(t.credito)) {
        return false;
    }
    // Participants.
    if (a.terUnico) {
        if (!a.terDeb.vazio) {
            if (lado == PlanoTroca_Lado::Debito) {
                if (!a.terDeb.Aceita(t.terD))
                    return false;
            } else if (lado == PlanoTroca_Lado::Credito) {
                if (!a.terDeb.Aceita(t.terC))
                    return false;
            } else if (!a.terDeb.Aceita(t.terD) && !a.terDeb.Aceita(t.terC)) {
                return false;
            }
        }
    } else if (!a.terDeb.Aceita(t.terD) || !a.terCre.Aceita(t.terC)) {
        return false;
    }
    // History.
    if (a.aplicaHist && !a.hist.Aceita(t.hist))
        return false;
    // Cost centres: the split being decided must match its side's filter;
    // any other filter needs a split of its side that matches.
    auto algumSplit = [&](const TAplicaPlanoTroca::Filtro &f, int ladoSplit /* 0 debit, 1 credit, -1 either */) {
        // An empty filter passes even for an entry without splits, whereas a filter of "*" still
        // needs at least one split on the wanted side.
        if (f.vazio)
            return true;
        for (size_t i = 0; i < t.centros.size(); ++i)
            if ((ladoSplit < 0 || int(t.ladoCredito[i]) == ladoSplit) && f.Aceita(t.centros[i]))
                return true;
        return false;
    };
    if (split >= 0) {
        const bool cred = t.ladoCredito[size_t(split)];
        // The split under decision is tested itself, against the filter of its own side or the
        // shared one. Another split that happens to match cannot stand in for it.
        const TAplicaPlanoTroca::Filtro &f = (a.ccUnico || !cred) ? a.ccDeb : a.ccCre;
        if (!f.Aceita(t.centros[size_t(split)]))
            return false;
        // With separate filters the opposite side must match too, through one of its splits. A
        // credit split is therefore left alone when the debit filter is filled and no debit split
        // fits it.
        if (!a.ccUnico && !(cred ? algumSplit(a.ccDeb, 0) : algumSplit(a.ccCre, 1)))
            return false;
        return true;
    }
    if (a.ccUnico)
        return algumSplit(a.ccDeb, lado == PlanoTroca_Lado::Debito ? 0 : lado == PlanoTroca_Lado::Credito ? 1 : -1);
    return algumSplit(a.ccDeb, 0) && algumSplit(a.ccCre, 1);
}

} // namespace

ResultadoTroca TAplicaPlanoTroca::Aplica(const EntradaTroca &e) const
{
    ResultadoTroca r;
    r.debito = PlanoTroca_Manter(e.debito);
    r.credito = PlanoTroca_Manter(e.credito);
    r.participanteDebito = PlanoTroca_Manter(e.participanteDebito);
    r.participanteCredito = PlanoTroca_Manter(e.participanteCredito);
    r.historico = PlanoTroca_Manter(e.historico);
    r.rateios.reserve(e.rateios.size());
    for (const EntradaTroca::Rateio &rt : e.rateios)
        r.rateios.push_back(PlanoTroca_Manter(rt.centro));
    if (m_acoes.empty())
        return r;

    // Matching works on trimmed copies, but the result carries the texts of the entry as they
    // came, blanks included.
    PlanoTroca_Textos t;
    t.debito = e.debito.trimmed();
    t.credito = e.credito.trimmed();
    t.terD = e.participanteDebito.trimmed();
    t.terC = e.participanteCredito.trimmed();
    t.hist = e.historico.trimmed();
    t.centros.reserve(e.rateios.size());
    t.ladoCredito.reserve(e.rateios.size());
    for (const EntradaTroca::Rateio &rt : e.rateios) {
        t.centros.push_back(rt.centro.trimmed());
        t.ladoCredito.push_back(rt.credito);
    }

    // These point into m_acoes, which does not change during the call. Each keeps its first match
    // in key order, so one action may decide all three or three different ones may share them.
    const Acao *deb = nullptr, *cre = nullptr, *hist = nullptr;
    for (const Acao &a : m_acoes) {
        if (!deb && PlanoTroca_Casa(a, t, PlanoTroca_Lado::Debito, -1))
            deb = &a;
        if (!cre && PlanoTroca_Casa(a, t, PlanoTroca_Lado::Credito, -1))
            cre = &a;
        if (!hist && PlanoTroca_Casa(a, t, PlanoTroca_Lado::Nenhum, -1))
            hist = &a;
        if (deb && cre && hist)
            break;
    }
    if (deb) {
        // The action chosen for the debit side settles its account and participant together, along
        // with the development and unit. A keep action still sets those last two.
        r.debito = PlanoTroca_Decide(deb->acaoDebito, deb->debitoFixo, e.debito, false);
        r.participanteDebito = PlanoTroca_Decide(deb->acaoTerDeb, deb->terDebFixo, e.participanteDebito, true);
        r.empreendimentoDebito = deb->empreeD;
        r.unidadeDebito = deb->uniD;
    }
    if (cre) {
        // With a single account the debit action serves the credit side too.
        r.credito = cre->ctaUnica ? PlanoTroca_Decide(cre->acaoDebito, cre->debitoFixo, e.credito, false)
                                  : PlanoTroca_Decide(cre->acaoCredito, cre->creditoFixo, e.credito, false);
        // The participant action stays that of the credit side even when the filter is shared,
        // unlike the account above.
        r.participanteCredito = PlanoTroca_Decide(cre->acaoTerCre, cre->terCreFixo, e.participanteCredito, true);
        r.empreendimentoCredito = cre->ctaUnica ? cre->empreeD : cre->empreeC;
        r.unidadeCredito = cre->ctaUnica ? cre->uniD : cre->uniC;
    }
    if (hist)
        r.historico = PlanoTroca_Decide(hist->acaoHist, hist->histFixo, e.historico, false);

    for (size_t i = 0; i < e.rateios.size(); ++i) {
        for (const Acao &a : m_acoes) {
            // Each split runs through the actions on its own, so two splits of one entry may be
            // decided by different ones. Actions without a cost-centre plan are passed over and do
            // not stop the search.
            if (!a.temCC || !PlanoTroca_Casa(a, t, t.ladoCredito[i] ? PlanoTroca_Lado::Credito : PlanoTroca_Lado::Debito, int(i)))
                continue;
            // With a single centre filter, credit splits take the debit centre action and code as
            // well.
            const bool cred = t.ladoCredito[i] && !a.ccUnico;
            r.rateios[i] = cred ? PlanoTroca_Decide(a.acaoCCCre, a.ccCreFixo, e.rateios[i].centro, false)
                                : PlanoTroca_Decide(a.acaoCCDeb, a.ccDebFixo, e.rateios[i].centro, false);
            break;
        }
    }
    return r;
}

} // namespace zorv
