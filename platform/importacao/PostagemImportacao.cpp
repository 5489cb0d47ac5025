/*
 * Posts an imported batch of accounting entries, taken either from the review datasets or from
 * entries resolved beforehand. Both overloads of GravaImportacaoLancamentos first refuse the batch
 * if a code named in the file is still unknown, then hand a vector of entries to postagemGrava,
 * which writes participants, entries, SPED transactions and the audit record within one
 * transaction. In the dataset path, splits and new participants are tied to entries through the
 * import's own sequence numbers, which are exchanged for real keys during the write. Only after
 * the commit are the datasets renumbered to show those keys.
 */
#include "platform/importacao/PostagemImportacao.h"

#include "platform/accounting/TContabilizacaoMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TZORV_EMPRESAS_TVINCTRANSACAOMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Dialect.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/TdmQZMConnection.h"
#include "platform/db/Transaction.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <map>
#include <unordered_map>

namespace zorv {

namespace {

// How many unresolved rows the refusal names before it only counts.
constexpr int kPostagemPendenciasNomeadas = 10;

// The key service counts participant codes under this name, so the reservation and the check
// against existing codes must both use it.
const QString &postagemTabelaParticipantes()
{
    static const QString t = QStringLiteral("TTERCEIRO");
    return t;
}

// The positions of the review's fields, looked up once per posting.
struct PostagemColunas {
    // A missing field stops the posting here, before a row is read, with a message naming the
    // field. The positions hold only as long as the dataset keeps its field layout.
    explicit PostagemColunas(const ClientDataSet &ds)
    {
        auto idx = [&](const char *nome) {
            const int i = ds.FieldIndex(QString::fromLatin1(nome));
            if (i < 0)
                throw EImportacao(QStringLiteral("O campo %1 não existe nas linhas da importação.").arg(QLatin1String(nome)));
            return i;
        };
        chave = idx("bdCHAVE");
        empresa = idx("bdCODEMP");
        data = idx("bdDATA");
        debito = idx("bdDEBITO");
        terD = idx("bdCODTERCEIROD");
        credito = idx("bdCREDITO");
        terC = idx("bdCODTERCEIROC");
        valor = idx("bdVALOR");
        historico = idx("bdCODTPHI");
        lote = idx("bdLOTE");
        documento = idx("bdDCTO");
        complemento = idx("bdCOMPL");
        tipoTerD = idx("bdTIPOTERD");
        tipoTerC = idx("bdTIPOTERC");
        altTerD = idx("bdALTTERD");
        altTerC = idx("bdALTTERC");
        altCodD = idx("bdALTCODTERCEIROD");
        altCodC = idx("bdALTCODTERCEIROC");
        plano = idx("bdcodplapadrao");
        planoHistorico = idx("bdCODHIST");
        contabilizacao = idx("BDCONTABILIZACAO");
        concD = idx("BDCONCD");
        concC = idx("BDCONCC");
        nota = idx("BDNOTAEXP");
        empreD = idx("BDCODEMPREEACAOD");
        uniD = idx("BDCODUNIIMOBACAOD");
        empreC = idx("BDCODEMPREEACAOC");
        uniC = idx("BDCODUNIIMOBACAOC");
        linha = idx("BDLINHA");
        debitoArq = idx("BDDEBITOARQ");
        creditoArq = idx("BDCREDITOARQ");
        terDArq = idx("BDTERCEIRODARQ");
        terCArq = idx("BDTERCEIROCARQ");
        historicoArq = idx("BDHISTORICOARQ");
    }
    int chave, empresa, data, debito, terD, credito, terC, valor, historico, lote, documento, complemento, tipoTerD,
        tipoTerC, altTerD, altTerC, altCodD, altCodC, plano, planoHistorico, contabilizacao, concD, concC, nota, empreD,
        uniD, empreC, uniC, linha, debitoArq, creditoArq, terDArq, terCArq, historicoArq;
};

// Null becomes 0, which the code below treats as no code, no kind or no company. Text that is not
// a number also converts to 0.
qint64 postagemInteiro(const QVariant &v) { return v.isNull() ? 0 : v.toLongLong(); }

// Only the word TRUE counts, in upper or lower case and with blanks around it allowed; other
// values, null included, are false.
bool postagemSim(const QVariant &v) { return v.toString().trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0; }

// The unresolved codes of one row (the file named a code that the row does
// not have), in the order account debit, participant debit, account credit,
// participant credit, history.
QString postagemFalta(qint64 linha, const QString &oque, const QString &arq)
{
    // The ending agrees with the Portuguese noun: texts starting with "conta" end in "encontrada",
    // the others in "encontrado". A new kind of code with a feminine name would need its own case
    // here.
    return EImportacao::Na(linha, QString(),
                           QStringLiteral("%1 \"%2\" não encontrad%3.")
                               .arg(oque, arq,
                                    oque.startsWith(QLatin1String("conta")) ? QStringLiteral("a") : QStringLiteral("o")))
        .message();
}

// A field counts as unresolved when it is null although the file gave a text for it; a field the
// file left empty is no finding. The order of the tests matters, because callers show only the
// first finding of a row.
void postagemPendenciasLinha(const ClientDataSet &ds, const PostagemColunas &k, int r, QStringList &saida)
{
    auto v = [&](int campo) { return ds.ValueAt(r, campo); };
    auto texto = [&](int campo) { return v(campo).toString().trimmed(); };
    auto falta = [&](const QString &oque, const QString &arq) { saida << postagemFalta(postagemInteiro(v(k.linha)), oque, arq); };
    // The account's kind of participant first: most rows have none, and
    // every row of a large import passes here.
    auto participanteFalta = [&](int codigo, int alt, int altCodigo, int tipo) {
        // A participant is missing only if the account takes one, no code was found, none was
        // chosen in the review, and the row does not refer to one the import will create (alt
        // equal to 1). A null kind reads as 0 and so raises no finding.
        return postagemInteiro(v(tipo)) > 0 && v(codigo).isNull() && postagemInteiro(v(altCodigo)) <= 0 &&
               postagemInteiro(v(alt)) != 1;
    };
    if (v(k.debito).isNull() && !texto(k.debitoArq).isEmpty())
        falta(QStringLiteral("conta débito"), texto(k.debitoArq));
    if (participanteFalta(k.terD, k.altTerD, k.altCodD, k.tipoTerD) && !texto(k.terDArq).isEmpty())
        falta(QStringLiteral("participante débito"), texto(k.terDArq));
    if (v(k.credito).isNull() && !texto(k.creditoArq).isEmpty())
        falta(QStringLiteral("conta crédito"), texto(k.creditoArq));
    if (participanteFalta(k.terC, k.altTerC, k.altCodC, k.tipoTerC) && !texto(k.terCArq).isEmpty())
        falta(QStringLiteral("participante crédito"), texto(k.terCArq));
    if (v(k.historico).isNull() && !texto(k.historicoArq).isEmpty())
        falta(QStringLiteral("histórico"), texto(k.historicoArq));
}

// The first finding of every unresolved row.
QStringList postagemPendencias(ClientDataSet &ds, const PostagemColunas &k)
{
    // Rows are read by position, so the current record of the dataset does not move. A row with
    // several findings adds a single line to the list.
    QStringList todas;
    const int linhas = ds.RecordCount();
    for (int r = 0; r < linhas; ++r) {
        QStringList daLinha;
        postagemPendenciasLinha(ds, k, r, daLinha);
        if (!daLinha.isEmpty())
            todas << daLinha.first();
    }
    return todas;
}

// The same findings for resolved entries: a code the file named and the
// entry does not have.
void postagemPendenciasResolvida(const Lancamento &l, const LinhaImportacaoResolvida &i, QStringList &saida)
{
    auto falta = [&](const QString &oque, const QString &arq) { saida << postagemFalta(i.linha, oque, arq); };
    // In an entry the fields are plain integers, so zero or less marks a missing code here, where
    // the dataset version tests for null.
    if (l.debito <= 0 && !i.debitoArq.trimmed().isEmpty())
        falta(QStringLiteral("conta débito"), i.debitoArq.trimmed());
    if (i.tipoTerceiroD > 0 && l.terceiroDebito <= 0 && !i.terceiroDArq.trimmed().isEmpty())
        falta(QStringLiteral("participante débito"), i.terceiroDArq.trimmed());
    if (l.credito <= 0 && !i.creditoArq.trimmed().isEmpty())
        falta(QStringLiteral("conta crédito"), i.creditoArq.trimmed());
    if (i.tipoTerceiroC > 0 && l.terceiroCredito <= 0 && !i.terceiroCArq.trimmed().isEmpty())
        falta(QStringLiteral("participante crédito"), i.terceiroCArq.trimmed());
    if (l.historico <= 0 && !i.historicoArq.trimmed().isEmpty())
        falta(QStringLiteral("histórico"), i.historicoArq.trimmed());
}

// Refuses the posting while any row is still unresolved.
template <class Pendencias>
void postagemRecusaPendencias(int linhas, Pendencias &&daLinha)
{
    // The total counts rows rather than findings, and the scan goes on after the naming limit so
    // that it is exact. With 13 unresolved rows the message states 13, names 10 and ends with 3
    // more.
    QStringList nomeadas;
    int total = 0;
    for (int r = 0; r < linhas; ++r) {
        QStringList achados;
        daLinha(r, achados);
        if (achados.isEmpty())
            continue;
        ++total;
        if (nomeadas.size() < kPostagemPendenciasNomeadas)
            nomeadas << achados.first();
    }
    if (total == 0)
        return;
    QString m = QStringLiteral("Há %1 linha(s) com códigos não encontrados; corrija-as antes de gravar a importação:\n")
                    .arg(total) +
                nomeadas.join(QLatin1Char('\n'));
    if (total > nomeadas.size())
        m += QStringLiteral("\n… e mais %1 linha(s).").arg(total - nomeadas.size());
    throw EImportacao(m);
}

// One participant the import creates.
struct PostagemParticipante {
    // Number of the participant inside the import, which rows use to refer to it until it has a
    // real code.
    qint64 sequencia = 0;
    // Code in TTERCEIRO, 0 until postagemGrava fills it in.
    qint64 chave = 0;
    QVariantList valores; // the columns of CriaParticipantesRevisao after BDCODTER
    // Registration date; today's date replaces it at writing time when it is not valid.
    QDate cadastro;
};

// The columns of TTERCEIRO a participant of the import fills, in the order
// of the review's "Participantes" after BDCODTER (a fixed list: never the
// dataset's own field names in the statement).
const QStringList &postagemColunasParticipante()
{
    // The order is shared by the INSERT, by the values read from the dataset and by the
    // TTERCEIRO_REF insert, which takes positions 0 and 1 as BDAPELIDOTER and BDNOMETER. Keep
    // those two in front.
    static const QStringList c = {
        QStringLiteral("BDAPELIDOTER"), QStringLiteral("BDNOMETER"),     QStringLiteral("BDCGCTER"),
        QStringLiteral("BDLOGRTER"),    QStringLiteral("BDENDTER"),      QStringLiteral("BDNUMTER"),
        QStringLiteral("BDCOMPTER"),    QStringLiteral("BDBAITER"),      QStringLiteral("BDCEPTER"),
        QStringLiteral("BDCODCID"),     QStringLiteral("BDIETER"),       QStringLiteral("BDIMTER"),
        QStringLiteral("BDINSCSUFRAMATER"), QStringLiteral("BDDDDTER"), QStringLiteral("BDFONETER"),
        QStringLiteral("BDDDDFAXTER"),  QStringLiteral("BDFAXTER"),      QStringLiteral("BDDATACADTER"),
        QStringLiteral("BDEMAILTER"),   QStringLiteral("BDCODPAIS"),
    };
    return c;
}

// Changes every visible row of ds in its current order (muda gets the
// row's position), without logging the changes: the rows now say what was
// stored, not something left to apply. Under an index, filter or range a
// new value may move a row, so the rows are then reached by bookmarks taken
// first (each jump a search: kept for those cases).
template <class Muda>
void postagemRenumera(ClientDataSet &ds, Muda &&muda)
{
    // The previous setting is kept and put back at the end, since a caller may already have
    // logging switched off.
    const bool registrar = ds.LogChanges();
    ds.SetLogChanges(false);
    const ClientDataSet::Bookmark atual = ds.GetBookmark();
    if (ds.IndexName().isEmpty() && ds.IndexFieldNames().isEmpty() && !ds.Filtered() && !ds.RangeActive()) {
        // Rows in their natural order stay where they are.
        std::size_t i = 0;
        // The counter gives muda the same position the row had when the caller collected its data,
        // which is how new keys find their rows.
        for (ds.First(); !ds.EOF(); ds.Next(), ++i) {
            ds.Edit();
            muda(ds, i);
            ds.Post();
        }
    } else {
        // All bookmarks are taken before the first change. Moving with Next while the keys change
        // could skip a row or visit one twice, and the position would no longer match the caller's
        // data.
        std::vector<ClientDataSet::Bookmark> marcas;
        marcas.reserve(std::size_t(ds.RecordCount()));
        for (ds.First(); !ds.EOF(); ds.Next())
            marcas.push_back(ds.GetBookmark());
        for (std::size_t i = 0; i < marcas.size(); ++i) {
            ds.GotoBookmark(marcas[i]);
            ds.Edit();
            muda(ds, i);
            ds.Post();
        }
    }
    if (atual)
        ds.GotoBookmark(atual);
    ds.SetLogChanges(registrar);
}

// Steps 2 to 6 in one transaction: the participants the import creates,
// the entries' keys, the batch, the SPED transactions and the audit record.
// Every reference to a participant was checked before. sequencia gives the
// import's key of an entry (for keys the caller reserved).
void postagemGrava(Connection &c, std::vector<Lancamento> &lotes, std::vector<PostagemParticipante> &novos,
                   const std::unordered_map<qint64, std::size_t> &participantePorSequencia,
                   const std::vector<std::pair<std::size_t, qint64>> &refD,
                   const std::vector<std::pair<std::size_t, qint64>> &refC,
                   const std::function<qint64(std::size_t)> &sequencia, const OpcoesGravacaoImportacao &opcoes,
                   ResultadoGravacaoImportacao &res)
{
    // Everything up to the commit near the end shares this transaction, so an exception on the way
    // leaves the commit unreached. The caller must pass at least one entry: the key and log steps
    // below use the first company and the first entry.
    Transaction tx(c);

    // 2. Participants: keys of the server, after every code already in use.
    if (!novos.empty()) {
        // Codes reserved by the caller are looked up by the import's number, and a participant
        // without a positive code stops the posting. Otherwise one block is reserved and handed
        // out in order: three participants with a first code of 501 get 501, 502 and 503.
        if (opcoes.chavesParticipantes) {
            for (PostagemParticipante &p : novos) {
                p.chave = opcoes.chavesParticipantes->value(p.sequencia);
                if (p.chave <= 0)
                    throw EImportacao(QStringLiteral("O participante %1 da importação não recebeu código.").arg(p.sequencia));
            }
        } else {
            qint64 chave = ReservaChavesParticipantes(c, int(novos.size()));
            for (PostagemParticipante &p : novos)
                p.chave = chave++;
        }
        // The month a participant is known from: that of its first entry of
        // the import, else its registration.
        std::unordered_map<qint64, QDate> primeiraData;
        auto marca = [&](const std::pair<std::size_t, qint64> &ref) {
            const QDate d = lotes[ref.first].data;
            // The map creates an invalid date on first access, which the next test takes as
            // nothing recorded yet. After that only an earlier valid date replaces it.
            QDate &atual = primeiraData[ref.second];
            if (!atual.isValid() || (d.isValid() && d < atual))
                atual = d;
        };
        for (const auto &ref : refD)
            marca(ref);
        for (const auto &ref : refC)
            marca(ref);

        // Columns and placeholders grow from the same list, so they stay in step: BDCODTER plus
        // the 20 listed columns gives 21 of each.
        QString colunas = QStringLiteral("BDCODTER");
        QString marcas = QStringLiteral("?");
        for (const QString &col : postagemColunasParticipante()) {
            colunas += QStringLiteral(", ") + col;
            marcas += QStringLiteral(", ?");
        }
        // Both statements are prepared once and executed for each new participant, the register
        // row before its reference row.
        Sql::Statement ter(c, QStringLiteral("INSERT INTO TTERCEIRO (%1) VALUES (%2)").arg(colunas, marcas));
        Sql::Statement ref(c, QStringLiteral("INSERT INTO TTERCEIRO_REF (BDCODTER, BDREFTER, BDNOMETER, BDAPELIDOTER) "
                                             "VALUES (?, ?, ?, ?)"));
        // The two columns with special treatment are found by name, so the list may grow without
        // changing the loop below.
        const int iCadastro = int(postagemColunasParticipante().indexOf(QStringLiteral("BDDATACADTER")));
        const int iPais = int(postagemColunasParticipante().indexOf(QStringLiteral("BDCODPAIS")));
        for (PostagemParticipante &p : novos) {
            if (!p.cadastro.isValid())
                p.cadastro = QDate::currentDate();
            QVariantList valores{p.chave};
            for (int i = 0; i < p.valores.size(); ++i) {
                QVariant val = p.valores[i];
                // The date goes through the dialect instead of being bound as it was read. Empty
                // texts are stored as null, so a blank in the review and a missing value look the
                // same in the register.
                if (i == iCadastro)
                    val = Dialect::dateValue(p.cadastro);
                else if (i == iPais && val.isNull())
                    val = 30; // Brazil, the register's default
                else if (val.typeId() == QMetaType::QString && val.toString().isEmpty())
                    val = QVariant();
                valores << val;
            }
            ter.exec(valores);
            const auto d = primeiraData.find(p.sequencia);
            // The earlier of first use and registration counts, so that the reference is not dated
            // after an entry that uses it. A first entry in March 2023 with a registration in May
            // 2023 gives 2023 * 100 + 3 = 202303. A participant no row refers to takes its
            // registration month.
            const QDate mes = d != primeiraData.end() && d->second.isValid() ? std::min(d->second, p.cadastro) : p.cadastro;
            ref.exec({p.chave, mes.year() * 100 + mes.month(), p.valores[1], p.valores[0]});
        }
        // Only now do the new codes exist, so the references set aside while reading the rows are
        // filled in here. This must come before the entries are stored. The lookup cannot miss,
        // because the caller checked each reference beforehand.
        for (const auto &r : refD)
            lotes[r.first].terceiroDebito = int(novos[participantePorSequencia.at(r.second)].chave);
        for (const auto &r : refC)
            lotes[r.first].terceiroCredito = int(novos[participantePorSequencia.at(r.second)].chave);
        res.participantes = int(novos.size());
    }

    // 3. Entry keys, consecutive per company, in the rows' order (or their dates').
    if (opcoes.chavesLancamentos) {
        for (std::size_t i = 0; i < lotes.size(); ++i) {
            // The caller's keys are indexed by the import's sequence number, not by position in
            // the vector. Where that number comes from depends on the overload that was called.
            const qint64 seq = sequencia(i);
            lotes[i].chave = opcoes.chavesLancamentos->value(seq);
            if (lotes[i].chave <= 0)
                throw EImportacao(QStringLiteral("O lançamento %1 da importação não recebeu chave.").arg(seq));
            // The first key reported is the lowest one of the main company, as reserved keys need
            // not ascend with the rows. It stays 0 if no entry belongs to that company.
            if (lotes[i].empresa == opcoes.empresa && (res.primeiraChave == 0 || lotes[i].chave < res.primeiraChave))
                res.primeiraChave = lotes[i].chave;
        }
    } else {
        // Entries are counted first so that each company makes a single reservation for its whole
        // block. Its keys are then consecutive even when rows of several companies are mixed.
        std::map<int, int> porEmpresa;
        for (const Lancamento &l : lotes)
            ++porEmpresa[l.empresa];
        std::map<int, qint64> proxima;
        for (const auto &[empresa, n] : porEmpresa)
            proxima[empresa] = TContabilizacaoMGR::GetChaveLancamento(c, empresa, n, true);
        // If the main company has no entry in this batch, the lowest company number stands in for
        // it, since the map is ordered by company.
        const int principal = porEmpresa.count(opcoes.empresa) ? opcoes.empresa : porEmpresa.begin()->first;
        // Must be read before the numbering below, which advances these counters.
        res.primeiraChave = proxima[principal];
        if (opcoes.chavesPorData) {
            // Sorted on company, day and row copied out of the entries (a
            // large import's entries lie far apart in memory): the row breaks
            // the ties, as a stable sort of the entries would.
            struct PosicaoData {
                int empresa;
                qint64 dia;
                std::size_t i;
                bool operator<(const PosicaoData &o) const
                {
                    if (empresa != o.empresa)
                        return empresa < o.empresa;
                    if (dia != o.dia)
                        return dia < o.dia;
                    return i < o.i;
                }
            };
            std::vector<PosicaoData> ordem;
            ordem.reserve(lotes.size());
            for (std::size_t i = 0; i < lotes.size(); ++i)
                ordem.push_back(PosicaoData{lotes[i].empresa, lotes[i].data.toJulianDay(), i});
            // Keys then follow the dates within each company while the entries stay where they
            // are. With a first key of 100 and rows dated the 10th, the 5th and the 10th, the rows
            // get 101, 100 and 102.
            std::sort(ordem.begin(), ordem.end());
            for (const PosicaoData &p : ordem) {
                Lancamento &l = lotes[p.i];
                l.chave = proxima[l.empresa]++;
            }
        } else {
            // Without date order each row takes the next key of its company in the order of the
            // import.
            for (Lancamento &l : lotes)
                l.chave = proxima[l.empresa]++;
        }
    }

    // 4. The entries, through the entry store.
    {
        TLancamentoMGR mgr(nullptr);
        mgr.SetConnection(&c);
        OpcoesLote ol;
        ol.registrarLog = false; // the import's own record below
        // The entries go in with their keys and participants already set, so both steps above must
        // have finished.
        const ResultadoLote rl = mgr.LancarLote(lotes, ol);
        res.lancamentos = rl.lancamentos;
        res.rateios = rl.rateios;
    }

    // 5. SPED transactions of the posted period, company by company.
    if (opcoes.transacaoAutomatica) {
        std::map<int, std::pair<QDate, QDate>> periodos;
        for (const Lancamento &l : lotes) {
            // The first entry of a company opens its period with its own date at both ends; later
            // ones widen it. Entries of the 3rd, the 20th and the 11th give a period from the 3rd
            // to the 20th.
            auto [it, novo] = periodos.try_emplace(l.empresa, l.data, l.data);
            if (!novo) {
                it->second.first = std::min(it->second.first, l.data);
                it->second.second = std::max(it->second.second, l.data);
            }
        }
        TZORV_EMPRESAS_TVINCTRANSACAOMGR vinc(nullptr, QString(), QString());
        vinc.SetConnection(&c);
        // The result adds up over the companies, each called once for its whole period, after its
        // entries have been written.
        for (const auto &[empresa, p] : periodos)
            res.transacoes += vinc.GerarTransacoes(nullptr, empresa, p.first, p.second, 0, false, true, false, nullptr, 0);
    }

    // 6. The audit record.
    if (opcoes.registrarLog) {
        // The record goes to the main company, or to that of the first entry when the options name
        // none.
        TLogEvent log(TAcaoLog::Processo, TLancamentoMGR::Tabela(), opcoes.empresa > 0 ? opcoes.empresa : lotes.front().empresa);
        // Only the file name is recorded, without its folder.
        log.Add(QStringLiteral("Importação de lançamentos do arquivo: %1").arg(QFileInfo(opcoes.arquivo).fileName()));
        // One valid limit is enough for the period to be written; a limit that is not valid comes
        // out as an empty text.
        if (opcoes.dataInicial.isValid() || opcoes.dataFinal.isValid())
            log.Add(QStringLiteral("Período: %1 a %2")
                        .arg(opcoes.dataInicial.toString(QStringLiteral("dd/MM/yyyy")),
                             opcoes.dataFinal.toString(QStringLiteral("dd/MM/yyyy"))));
        log.Add(QStringLiteral("Lançamentos: %1").arg(res.lancamentos));
        log.Add(QStringLiteral("Rateios: %1").arg(res.rateios));
        log.Add(QStringLiteral("Participantes criados: %1").arg(res.participantes));
        if (opcoes.transacaoAutomatica)
            log.Add(QStringLiteral("Transações Sped geradas: %1").arg(res.transacoes));
        // Written on the same connection before the commit, so the record belongs to the same unit
        // of work as the entries it describes.
        log.Gravar(c);
    }
    tx.commit();
    // The keys are returned in the order of the entries, whichever way they were numbered.
    res.chaves.reserve(lotes.size());
    for (const Lancamento &l : lotes)
        res.chaves.push_back(l.chave);
}

} // namespace

// Returns the first of n consecutive codes, or 0 without reserving when n is not positive. The
// counter is raised first if the table holds a higher code: with 500 in the table and 480 as the
// last one given out, it is moved past 500 before the block is taken.
qint64 ReservaChavesParticipantes(Connection &c, int n)
{
    Transaction tx(c);
    // Participants that came in by other means (the demo, older imports)
    // are never given out again.
    const qint64 maior = Sql::scalar(c, QStringLiteral("SELECT MAX(BDCODTER) FROM TTERCEIRO")).toLongLong();
    // On an empty table the maximum is null and reads as 0, so a counter that has already given
    // out codes is left as it is.
    if (maior > KeyService::last(c, 0, postagemTabelaParticipantes()))
        KeyService::ensureAbove(c, 0, postagemTabelaParticipantes(), maior);
    const qint64 primeira = n > 0 ? TdmQZMConnection::GetChaveDoServidor(c, postagemTabelaParticipantes(), n) : 0;
    tx.commit();
    return primeira;
}

// Lists the findings without refusing anything, so a screen can show them before posting. It
// reports all unresolved rows, while the refusal names only the first ones. An edit still open in
// the dataset is not posted here.
QStringList PendenciasImportacao(ClientDataSet &lancamentos)
{
    const PostagemColunas k(lancamentos);
    return postagemPendencias(lancamentos, k);
}

// Turns the review's rows into entries, attaches splits and participants, and posts them. Splits
// and participants are optional and may be null. The datasets are read completely and checked
// before the first write, and they receive the new keys only once postagemGrava has returned.
ResultadoGravacaoImportacao GravaImportacaoLancamentos(Connection &c, ClientDataSet &lancamentos, ClientDataSet *rateios,
                                                      ClientDataSet *participantes,
                                                      const OpcoesGravacaoImportacao &opcoes)
{
    ResultadoGravacaoImportacao res;
    // An edit left open in the grid is stored first, so that the checks and the reading below see
    // what the user last typed. The other two datasets get the same treatment before they are
    // read.
    if (lancamentos.State() == dsEdit || lancamentos.State() == dsInsert)
        lancamentos.Post();
    const PostagemColunas k(lancamentos);

    // 1. Nothing is written while a code the file named is still unknown.
    postagemRecusaPendencias(lancamentos.RecordCount(),
                             [&](int r, QStringList &saida) { postagemPendenciasLinha(lancamentos, k, r, saida); });

    const int nLinhas = lancamentos.RecordCount();
    // An import without rows ends here with an empty result, even if participants were passed,
    // because postagemGrava needs at least one entry.
    if (nLinhas == 0)
        return res;

    // The entries as the batch takes them, in the rows' order.
    std::vector<Lancamento> lotes(static_cast<std::size_t>(nLinhas));
    std::unordered_map<qint64, std::size_t> porSequencia; // the import's key -> entry
    porSequencia.reserve(std::size_t(nLinhas));
    // Participants of "Participantes" each row refers to (bdALTTERD/C = 1).
    std::vector<std::pair<std::size_t, qint64>> refD, refC;
    for (int r = 0; r < nLinhas; ++r) {
        auto v = [&](int campo) { return lancamentos.ValueAt(r, campo); };
        Lancamento &l = lotes[std::size_t(r)];
        l.empresa = int(postagemInteiro(v(k.empresa)));
        // A row without a company belongs to the one chosen for the import. This has to be settled
        // here because keys and periods are later grouped by company.
        if (l.empresa <= 0)
            l.empresa = opcoes.empresa;
        l.data = v(k.data).toDate();
        l.debito = int(postagemInteiro(v(k.debito)));
        l.credito = int(postagemInteiro(v(k.credito)));
        l.valor = v(k.valor).value<Currency>();
        l.contabilizacao = int(postagemInteiro(v(k.contabilizacao)));
        l.tipoLancamento = opcoes.tipoLancamento;
        l.plano = int(postagemInteiro(v(k.plano)));
        l.planoHistorico = int(postagemInteiro(v(k.planoHistorico)));
        l.historico = int(postagemInteiro(v(k.historico)));
        l.complemento = v(k.complemento).toString();
        l.documento = v(k.documento).toString();
        l.loteTexto = v(k.lote).toString().trimmed();
        l.conciliadoDebito = postagemSim(v(k.concD));
        l.conciliadoCredito = postagemSim(v(k.concC));
        l.notaExplicativa = v(k.nota).toString();
        l.empreendimentoDebito = int(postagemInteiro(v(k.empreD)));
        l.unidadeDebito = int(postagemInteiro(v(k.uniD)));
        l.empreendimentoCredito = int(postagemInteiro(v(k.empreC)));
        l.unidadeCredito = int(postagemInteiro(v(k.uniC)));
        // A side whose account takes no participant posts none; one chosen
        // in the review wins over the file's.
        auto participante = [&](int codigo, int alt, int altCodigo, int tipo, int &destino,
                                std::vector<std::pair<std::size_t, qint64>> &refs) {
            const QVariant t = v(tipo);
            // A null kind means it is not known and lets the code through, whereas a kind of 0 or
            // less says that the account takes no participant.
            if (!t.isNull() && t.toLongLong() <= 0)
                return;
            const qint64 escolhido = postagemInteiro(v(altCodigo));
            if (escolhido > 0) {
                destino = int(escolhido);
                return;
            }
            const qint64 cod = postagemInteiro(v(codigo));
            // With alt equal to 1 the code is a number within the import and must not reach the
            // entry as if it were a register code. It waits in refs, with the index of its row,
            // until the participant has been created.
            if (cod > 0 && postagemInteiro(v(alt)) == 1)
                refs.emplace_back(std::size_t(r), cod);
            else
                destino = int(cod);
        };
        participante(k.terD, k.altTerD, k.altCodD, k.tipoTerD, l.terceiroDebito, refD);
        participante(k.terC, k.altTerC, k.altCodC, k.tipoTerC, l.terceiroCredito, refC);
        const qint64 seq = postagemInteiro(v(k.chave));
        // Splits find their entry by this number, so a repeated one would make them ambiguous. A
        // null number reads as 0, so two rows without one are refused as well.
        if (!porSequencia.emplace(seq, std::size_t(r)).second)
            throw EImportacao(QStringLiteral("A sequência %1 aparece em mais de uma linha da importação.").arg(seq));
    }

    // Splits, attached to their entries.
    struct RefRateio {
        // Index into lotes, used afterwards to give the split row the key of its entry.
        std::size_t lancamento;
        std::size_t indice;
    };
    std::vector<RefRateio> refRateios;
    if (rateios) {
        if (rateios->State() == dsEdit || rateios->State() == dsInsert)
            rateios->Post();
        // The positions are looked up once, outside the loop, as every split row needs all six.
        const int fChave = rateios->FN("bdCHAVE").Index();
        const int fLado = rateios->FN("BDDEBCRE").Index();
        const int fCentro = rateios->FN("BDCODCENTRO").Index();
        const int fTpcc = rateios->FN("BDCODTPCC").Index();
        const int fValor = rateios->FN("BDVALOR").Index();
        const int fPerc = rateios->FN("BDPERCENTUAL").Index();
        const int n = rateios->RecordCount();
        refRateios.reserve(std::size_t(n));
        for (int r = 0; r < n; ++r) {
            const qint64 seq = postagemInteiro(rateios->ValueAt(r, fChave));
            const auto it = porSequencia.find(seq);
            // A split without an entry stops the posting; dropping it would lose part of a
            // cost-centre distribution without notice.
            if (it == porSequencia.end())
                throw EImportacao(
                    QStringLiteral("Há rateio de centro de custo da sequência %1, que não é um lançamento da importação.")
                        .arg(seq));
            Lancamento &l = lotes[it->second];
            l.rateios.push_back(RateioCentroCusto{int(postagemInteiro(rateios->ValueAt(r, fLado))),
                                                  int(postagemInteiro(rateios->ValueAt(r, fCentro))),
                                                  int(postagemInteiro(rateios->ValueAt(r, fTpcc))),
                                                  rateios->ValueAt(r, fValor).value<Currency>(),
                                                  rateios->ValueAt(r, fPerc).toDouble()});
            // One record per split row, in dataset order, so that the renumbering at the end can
            // pair row i with entry i of this list.
            refRateios.push_back({it->second, l.rateios.size() - 1});
        }
    }

    // Participants the import creates.
    std::vector<PostagemParticipante> novos;
    std::unordered_map<qint64, std::size_t> participantePorSequencia;
    if (participantes) {
        if (participantes->State() == dsEdit || participantes->State() == dsInsert)
            participantes->Post();
        const int fCod = participantes->FN("BDCODTER").Index();
        // Filled in the order of the column list, so that value i of a participant belongs to
        // column i of the INSERT.
        std::vector<int> campos;
        for (const QString &nome : postagemColunasParticipante())
            campos.push_back(participantes->FN(nome).Index());
        const int n = participantes->RecordCount();
        for (int r = 0; r < n; ++r) {
            PostagemParticipante p;
            p.sequencia = postagemInteiro(participantes->ValueAt(r, fCod));
            for (int f : campos)
                p.valores << participantes->ValueAt(r, f);
            p.cadastro = participantes->ValueAt(r, participantes->FN("BDDATACADTER").Index()).toDate();
            // The size of novos before the insertion is the index this participant is about to
            // get. A repeated number is refused because rows referring to it could mean either
            // one.
            if (!participantePorSequencia.emplace(p.sequencia, novos.size()).second)
                throw EImportacao(
                    QStringLiteral("O participante %1 aparece mais de uma vez entre os participantes da importação.")
                        .arg(p.sequencia));
            novos.push_back(std::move(p));
        }
    }
    auto participanteCriado = [&](const std::pair<std::size_t, qint64> &ref, const char *lado) -> PostagemParticipante & {
        // Called for its check alone: it throws when a row refers to a participant that is not in
        // the dataset, or when no participants were passed. The message carries the line of the
        // file, so that the user can find the row.
        const auto it = participantePorSequencia.find(ref.second);
        if (it == participantePorSequencia.end()) {
            const qint64 linha = postagemInteiro(lancamentos.ValueAt(int(ref.first), k.linha));
            throw EImportacao::Na(linha, QString(),
                                  QStringLiteral("o participante %1 %2 não está entre os participantes da importação.")
                                      .arg(ref.second)
                                      .arg(QLatin1String(lado)));
        }
        return novos[it->second];
    };
    // Every reference is checked before anything is written.
    for (const auto &ref : refD)
        participanteCriado(ref, "do débito");
    for (const auto &ref : refC)
        participanteCriado(ref, "do crédito");

    // The sequence numbers are read from the dataset while the posting runs, which works because
    // bdCHAVE still holds the import's own numbers until the renumbering below.
    postagemGrava(c, lotes, novos, participantePorSequencia, refD, refC,
                  [&](std::size_t i) { return postagemInteiro(lancamentos.ValueAt(int(i), k.chave)); }, opcoes, res);
    // A caller that reserved the keys itself already knows which number became which key, so its
    // datasets stay as they are.
    if (opcoes.chavesLancamentos || opcoes.chavesParticipantes)
        return res;
    // Rows are renumbered even without the option as soon as participants are involved, because
    // the numbers they hold would otherwise pass for register codes.
    if (!opcoes.renumerarConjuntos && refD.empty() && refC.empty() && novos.empty())
        return res;

    // The datasets take the server's keys: the entries and their splits, the
    // participants and the rows that referred to them. Rows are reached by
    // their bookmarks, taken first: a new key may move a row in the order
    // of an index.
    std::vector<qint64> chaveTerD(lotes.size(), 0), chaveTerC(lotes.size(), 0);
    // Only references to created participants are listed; the 0 elsewhere tells the renumbering to
    // leave the code of the row alone.
    for (const auto &r : refD)
        chaveTerD[r.first] = lotes[r.first].terceiroDebito;
    for (const auto &r : refC)
        chaveTerC[r.first] = lotes[r.first].terceiroCredito;
    // Works because lotes was filled by row position and the rows are visited in that same order,
    // so row i belongs to entry i.
    postagemRenumera(lancamentos, [&](ClientDataSet &ds, std::size_t i) {
        ds.Fields(k.chave).SetAsInteger(lotes[i].chave);
        if (chaveTerD[i] > 0)
            ds.Fields(k.terD).SetAsInteger(chaveTerD[i]);
        if (chaveTerC[i] > 0)
            ds.Fields(k.terC).SetAsInteger(chaveTerC[i]);
    });
    // The splits come after the entries and take their keys from lotes, so it does not matter that
    // bdCHAVE of the entries has already changed.
    if (rateios && !refRateios.empty()) {
        const int fChave = rateios->FN("bdCHAVE").Index();
        postagemRenumera(*rateios, [&](ClientDataSet &ds, std::size_t i) {
            ds.Fields(fChave).SetAsInteger(lotes[refRateios[i].lancamento].chave);
        });
    }
    if (participantes && !novos.empty()) {
        const int fCod = participantes->FN("BDCODTER").Index();
        // novos was filled row by row from this dataset, so row i receives the code created for
        // participant i.
        postagemRenumera(*participantes,
                         [&](ClientDataSet &ds, std::size_t i) { ds.Fields(fCod).SetAsInteger(novos[i].chave); });
    }
    return res;
}

// Posts entries whose codes were resolved beforehand, with no dataset involved and no participants
// to create. The entries are changed in place: on return they carry their company, type and key.
ResultadoGravacaoImportacao GravaImportacaoLancamentos(Connection &c, LancamentosImportacaoResolvidos &resolvidos,
                                                      const OpcoesGravacaoImportacao &opcoes)
{
    ResultadoGravacaoImportacao res;
    std::vector<Lancamento> &lotes = resolvidos.lancamentos;
    // Entry i and line i describe the same row of the file, and the check for unresolved codes
    // below relies on that pairing.
    if (resolvidos.linhas.size() != lotes.size())
        throw EImportacao(QStringLiteral("As linhas da importação não correspondem aos seus lançamentos."));
    postagemRecusaPendencias(int(lotes.size()), [&](int r, QStringList &saida) {
        postagemPendenciasResolvida(lotes[std::size_t(r)], resolvidos.linhas[std::size_t(r)], saida);
    });
    if (lotes.empty())
        return res;
    // The same company rule as for dataset rows: the entry's own company wins, and the import's
    // fills the gap.
    for (Lancamento &l : lotes) {
        if (l.empresa <= 0)
            l.empresa = opcoes.empresa;
        l.tipoLancamento = opcoes.tipoLancamento;
    }
    std::vector<PostagemParticipante> nenhum;
    // Without a dataset the sequence number is simply the position counted from 1, so keys
    // reserved by the caller must be indexed 1, 2, 3 and so on in the order of the entries.
    postagemGrava(c, lotes, nenhum, {}, {}, {}, [](std::size_t i) { return qint64(i) + 1; }, opcoes, res);
    return res;
}

} // namespace zorv
