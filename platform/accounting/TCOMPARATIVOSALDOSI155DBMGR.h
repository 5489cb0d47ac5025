#pragma once
// The I155 balance comparison between the ECD a company delivered for the
// year before and the ECD of the current year.
//
// Both files are read into one comparison data set (TComparativoI155Dados):
// one row per account code and cost centre, the previous file's closing
// balances (fields 8 and 9 of the I155 lines of its last I150 block) beside
// the current file's opening balances (fields 4 and 5 of its first block),
// with the accounts' I050 data of each side. An account present in both files
// under the same code shares one row; one whose code changed has a
// previous-only and a current-only row. After each file the data set
// replaces the rows of the work table TMP_ZORV_TCOMPARATIVO_I155, which the
// result screen reads back (ConsultarComparativo) and checks (Verificar).
//
// Many users share the work table: every data set carries a session key of
// its own (Sessao()), written with each of its rows (BDSESSAO), and every
// read and delete of the table is narrowed to one session, so a comparison
// never sees nor removes the rows of another one running at the same time.

#include "platform/legal/LeitorECD.h"
#include "platform/rtl/Currency.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <set>
#include <utility>

namespace zorv {

class Connection;

struct LinhaComparativoI155 {
    int BDCODIGO = 0;
    QString BDCLASSIFICACAO_ANT, BDCLASSIFICACAO_ATU;
    QString BDCC_ANT, BDCC_ATU;
    QString BDGRUPO_ANT, BDGRUPO_ATU;
    QString BDTIPO_ANT, BDTIPO_ATU;
    QString BDNOME_ANT, BDNOME_ATU;
    Currency BDSALDO_ANT, BDSALDO_ATU;
    QString BDDEB_CRED_ANT, BDDEB_CRED_ATU;
    Currency BDDIFERENCA;
    QString BDCTALON_FISICO_ANT, BDCTALON_FISICO_ATU;
};

// The comparison data set: rows in the order they were made, found by
// (account code, cost centre) of either side. Keys are not unique; a search
// finds the earliest row with the key.
class TComparativoI155Dados {
public:
    // A new data set takes a session key no other one shares.
    TComparativoI155Dados();

    // The key of this data set's rows in the work table.
    const QString &Sessao() const { return m_sessao; }
    const QList<LinhaComparativoI155> &linhas() const { return m_linhas; }
    const LinhaComparativoI155 &linha(qsizetype i) const { return m_linhas.at(i); }
    qsizetype count() const { return m_linhas.size(); }
    void Limpar();

    // Position of the first row with the key on the previous / current side, -1 when none.
    qsizetype LocalizarAnt(const QString &codigo, const QString &cc) const;
    qsizetype LocalizarAtu(const QString &codigo, const QString &cc) const;

    // Appends an empty row numbered UltimoCodigo() + 1 and returns its position.
    qsizetype Acrescentar();
    // The keys of a row are changed only through these, so the searches stay true.
    void DefinirChaveAnt(qsizetype i, const QString &codigo, const QString &cc);
    void DefinirChaveAtu(qsizetype i, const QString &codigo, const QString &cc);
    // The other fields of a row.
    LinhaComparativoI155 &valores(qsizetype i) { return m_linhas[i]; }

    // The greatest BDCODIGO, 0 when there is no row.
    int UltimoCodigo() const { return m_ultimo; }

private:
    using Chave = std::pair<QString, QString>;
    using Indice = QHash<Chave, std::set<qsizetype>>;
    static void mover(Indice &indice, const Chave &antiga, const Chave &nova, qsizetype i);
    static qsizetype primeiro(const Indice &indice, const Chave &chave);

    QString m_sessao;
    QList<LinhaComparativoI155> m_linhas;
    Indice m_ant, m_atu;
    int m_ultimo = 0;
};

class TCOMPARATIVOSALDOSI155DBMGR {
public:
    // The field codec of the file, as the reader uses it.
    static QStringList SepararCampos(const QString &prLinha);
    static QString ConverterGrupo(const QString &pValor);
    static QString ConverterTipo(const QString &pValor);

    // Reads one file into the data set, as the previous file when
    // prArquivoAnterior is true, else as the current one, then saves the
    // data set into the work table (one transaction, bound values).
    // progresso.aviso gets the progress window's texts ("Importando
    // comparativo de saldos...", the passes' counts, "Finalizando...");
    // progresso.cancelado is polled by the passes.
    //
    // False (and `erro`, when given, says why) for a missing or unreadable
    // file, a file without an I150 block, or a cancel before the first line
    // of the account pass was done. A cancel seen later stops the import at
    // once and saves nothing, but reports true.
    static bool ImportarComparativoSaldos(Connection &c, const QString &prArquivo, const ProgressoLeituraECD &progresso,
                                          TComparativoI155Dados &prDataSet, bool prArquivoAnterior,
                                          QString *erro = nullptr);

    // Replaces the work table's rows of the data set's session by the data
    // set's rows, in one transaction. Texts longer than their columns are
    // cut to fit.
    static void SalvarComparativo(Connection &c, const TComparativoI155Dados &prDataSet);

    // The work table's rows of one session in the result screen's order: by
    // the previous account code (the current one when it is blank), then by
    // the previous cost centre (likewise).
    static QList<LinhaComparativoI155> ConsultarComparativo(Connection &c, const QString &sessao);

    // Removes the rows of one session (the comparison is over).
    static void LiberarComparativo(Connection &c, const QString &sessao);

    // The result screen's findings, one text per row that differs, in the
    // rows' order; empty when the balances agree (SemDiferencas()).
    static QStringList Verificar(const QList<LinhaComparativoI155> &linhas);
    static QString SemDiferencas();
    // Whether the result grid paints the row red.
    static bool LinhaDivergente(const LinhaComparativoI155 &l);
    // The BDCODIGO a double-clicked finding points to, 0 when the text is not
    // a finding of a row.
    static int CodigoDaInconsistencia(const QString &texto);

    // The current file when the ECD export opens the comparison: its folder,
    // the period's end as dd/mm/yyyy and the company code as text.
    static QString ArquivoAtualDaExportacao(const QString &pasta, const QString &dataFinal, const QString &empresa);

    // The checks before the comparison runs: the previous file must be
    // signed, both files of one CNPJ, and the current period must start the
    // day after the previous one ends. The warning to show, empty when the
    // files go together.
    static QString ValidarArquivos(const QString &arquivoAnterior, const QString &arquivoAtual);
};

} // namespace zorv
