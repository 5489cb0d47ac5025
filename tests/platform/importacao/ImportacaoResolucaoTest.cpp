// Resolution of imported lines against the receiving company's registers:
// accounts, participants, histories, branches, splits, the period, the
// extra spreadsheet values and what goes to the review unresolved.
#include "ImportacaoFixture.h"

using namespace zorv;
using namespace zorv::test;

namespace {

// The tests feed records straight to the resolution, with no file involved, and look at two kinds
// of outcome. Through resolve() a line reaches the review datasets, perhaps with a finding of type
// 0 and the unresolved field left null; through falha() the whole reading stops with an
// EImportacao whose text is compared. A change that moves a fault from one kind to the other
// breaks these tests even if the wording stays.
class ImportacaoResolucao : public ImportacaoTest {};

QVariant importacaoResCampo(ClientDataSet *ds, const char *campo)
{
    // A QVariant lets one comparison cover both a resolved number and a field left null.
    return ds->FN(campo).AsVariant();
}

} // namespace

// The same account 11 is reached by its code, its classification and its alias. Account 10 is
// found by classification and alias too, but being synthetic (type 0) it can't receive entries,
// and its message differs from that of an unknown account.
TEST_P(ImportacaoResolucao, ContasPorCodigoClassificacaoEApelido)
{
    const struct {
        const char *texto;
        QVariant conta;
        const char *erro;
    } casos[] = {
        {"11", 11, nullptr},
        {"1.1.01", 11, nullptr},
        {"caixa", 11, nullptr},          // alias, case ignored
        {" 20 ", 20, nullptr},
        {"99", QVariant(), "Linha 1: conta débito \"99\" não encontrada no plano de contas 1."},
        {"9.9", QVariant(), "Linha 1: conta débito \"9.9\" não encontrada no plano de contas 1."},
        {"BANCO", QVariant(), "Linha 1: conta débito \"BANCO\" não encontrada no plano de contas 1."},
        {"1.1", QVariant(), "Linha 1: conta débito \"1.1\" é sintética no plano de contas 1."},
        {"ATIVO", QVariant(), "Linha 1: conta débito \"ATIVO\" é sintética no plano de contas 1."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        // Credit, date and value are good in each case, so a finding can only come from the debit.
        auto r = resolve({registro(1, "10/03/2026", c.texto, "20", "100,00")});
        ASSERT_EQ(r.lancamentos->RecordCount(), 1);   // an unknown account goes to the review
        // An invalid QVariant in the table stands for a null field: unknown and synthetic accounts
        // leave the debit empty rather than storing a code that can't be used.
        EXPECT_EQ(importacaoResCampo(r.lancamentos, "bdDEBITO"), c.conta.isValid() ? QVariant(qlonglong(c.conta.toInt())) : QVariant());
        // The file's text is kept beside the code even when the account was found, with outer
        // spaces removed: " 20 " is stored as "20".
        EXPECT_EQ(r.lancamentos->FN("BDDEBITOARQ").AsString(), QString::fromUtf8(c.texto).trimmed());
        // One side failing must not disturb the other: the credit is still resolved.
        EXPECT_EQ(r.lancamentos->FN("bdCREDITO").AsInteger(), 20);
        EXPECT_EQ(r.erros(), c.erro ? QStringList{QString::fromUtf8(c.erro)} : QStringList());
    }
}

// The sequence matters only when a text matches more than one register field. For "2", trying the
// alias before the code gives participant 7, and trying the code first gives participant 2. For
// "11222333000181", CNPJ first gives 1 and alias first gives 8. The other cases show that case is
// ignored in aliases and that a document matches with its punctuation.
TEST_P(ImportacaoResolucao, ParticipantesSeguemASequenciaEAContaQueOsRecebe)
{
    // "2" is participant 7's alias and participant 2's code;
    // "11222333000181" is participant 1's CNPJ and participant 8's alias.
    const struct {
        int sequencia;
        const char *texto;
        int esperado;
    } casos[] = {
        {svpCnpjApelidoCodigo, "2", 7},          {svpApelidoCnpjCodigo, "2", 7},
        {svpCodigoApelidoCnpj, "2", 2},          {svpCnpjApelidoCodigo, "11222333000181", 1},
        {svpApelidoCnpjCodigo, "11222333000181", 8}, {svpCodigoApelidoCnpj, "11.222.333/0001-81", 1},
        {svpCnpjApelidoCodigo, "beta", 2},       {svpCnpjApelidoCodigo, "123.456.789-09", 2},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " seq " + std::to_string(c.sequencia));
        // Account 12 takes participants and 20 doesn't, so only the debit side is put to the test.
        RegistroImportado g = registro(3, "10/03/2026", "12", "20", "50");
        g.participanteDebito = QString::fromUtf8(c.texto);
        ParametrosResolucao p;
        p.sequenciaParticipante = c.sequencia;
        auto r = resolve({g}, p);
        EXPECT_EQ(r.lancamentos->FN("bdCODTERCEIROD").AsInteger(), c.esperado);
        // The type is the BDPARTICIPANTE value of the account, not something read from the file: 1
        // for account 12 here, 2 for account 21 further down.
        EXPECT_EQ(r.lancamentos->FN("bdTIPOTERD").AsInteger(), 1);
        EXPECT_TRUE(r.erros().isEmpty());
    }

    // An account without participants ignores the file's participant; an
    // unknown one on an account that takes it goes to the review.
    RegistroImportado g = registro(4, "10/03/2026", "11", "21", "50");
    // ALFA exists, yet account 11 takes no participants. Neither a code, nor the file's text, nor
    // a finding may remain for the debit.
    g.participanteDebito = QStringLiteral("ALFA");
    g.participanteCredito = QStringLiteral("GAMA");
    auto r = resolve({g});
    EXPECT_TRUE(r.lancamentos->FN("bdCODTERCEIROD").IsNull());
    EXPECT_TRUE(r.lancamentos->FN("BDTERCEIRODARQ").IsNull());
    // The unresolved side keeps what a reviewer needs, the text from the file and the type the
    // account expects, while the code stays null.
    EXPECT_TRUE(r.lancamentos->FN("bdCODTERCEIROC").IsNull());
    EXPECT_EQ(r.lancamentos->FN("BDTERCEIROCARQ").AsString(), QStringLiteral("GAMA"));
    EXPECT_EQ(r.lancamentos->FN("bdTIPOTERC").AsInteger(), 2);
    EXPECT_EQ(r.erros(), QStringList{QStringLiteral("Linha 4: participante crédito \"GAMA\" não encontrado.")});
}

TEST_P(ImportacaoResolucao, HistoricoLivroConciliadoEOsTextosDaLinha)
{
    // The date may also come in ISO form, and the value with currency sign, thousands point and
    // decimal comma.
    RegistroImportado g = registro(5, "2026-03-10", "11", "20", "R$ 1.500,25");
    g.historico = QStringLiteral(" 1 ");
    g.contabilizacao = QStringLiteral("2");
    // "D" reconciles the debit side alone, while "sim" in the second record reconciles both.
    g.conciliado = QStringLiteral("D");
    g.documento = QStringLiteral(" NF 10 ");
    g.lote = QStringLiteral("L1");
    g.complemento = QStringLiteral("Venda à vista");
    g.notaExplicativa = QStringLiteral("Nota");
    RegistroImportado h = registro(6, "11/03/2026", "11", "20", "10");
    h.historico = QStringLiteral("9");
    h.conciliado = QStringLiteral("sim");
    auto r = resolve({g, h});
    ASSERT_EQ(r.lancamentos->RecordCount(), 2);
    ClientDataSet &l = *r.lancamentos;
    EXPECT_EQ(l.FN("bdCHAVE").AsInteger(), 1);
    EXPECT_EQ(l.FN("bdCODEMP").AsInteger(), 1);
    EXPECT_EQ(l.FN("bdDATA").AsDate(), QDate(2026, 3, 10));
    // The raw currency value counts ten-thousandths: 1500.25 × 10000 = 15002500.
    EXPECT_EQ(l.FN("bdVALOR").AsCurrency().raw(), 15002500);
    EXPECT_EQ(l.FN("bdCODTPHI").AsInteger(), 1);
    EXPECT_EQ(l.FN("BDCONTABILIZACAO").AsInteger(), 2);
    EXPECT_EQ(l.FN("BDCONCD").AsString(), QStringLiteral("TRUE"));
    EXPECT_EQ(l.FN("BDCONCC").AsString(), QStringLiteral("FALSE"));
    EXPECT_EQ(l.FN("bdDCTO").AsString(), QStringLiteral("NF 10"));
    EXPECT_EQ(l.FN("bdLOTE").AsString(), QStringLiteral("L1"));
    EXPECT_EQ(l.FN("bdCOMPL").AsString(), QStringLiteral("Venda à vista"));
    EXPECT_EQ(l.FN("BDNOTAEXP").AsString(), QStringLiteral("Nota"));
    // The account plan and the history plan come from the receiving company's register, since the
    // record carries neither.
    EXPECT_EQ(l.FN("bdcodplapadrao").AsInteger(), 1);
    EXPECT_EQ(l.FN("bdCODHIST").AsInteger(), 1);
    EXPECT_EQ(l.FN("BDLINHA").AsInteger(), 5);
    l.Next();
    EXPECT_EQ(l.FN("bdCHAVE").AsInteger(), 2);
    // An unknown history doesn't drop the line. It stays in the review with a null code, the
    // file's text and one error.
    EXPECT_TRUE(l.FN("bdCODTPHI").IsNull());
    EXPECT_EQ(l.FN("BDHISTORICOARQ").AsString(), QStringLiteral("9"));
    EXPECT_EQ(l.FN("BDCONCD").AsString(), QStringLiteral("TRUE"));
    EXPECT_EQ(l.FN("BDCONCC").AsString(), QStringLiteral("TRUE"));
    EXPECT_EQ(r.erros(), QStringList{QStringLiteral("Linha 6: histórico \"9\" não encontrado no plano de históricos 1.")});
}

// An empty CNPJ means the importing company itself, and punctuation in the CNPJ is irrelevant. An
// unknown CNPJ, a company of another group and a branch left unselected share one message.
TEST_P(ImportacaoResolucao, FilialPeloCnpjSomenteQuandoSelecionada)
{
    ParametrosResolucao p;
    p.temSelecaoFiliais = true;
    // Company 3 is a branch of 1 but isn't in the list, so it must be refused here and accepted at
    // the end of the test, where no selection is given.
    p.filiaisSelecionadas = {1, 2};
    const struct {
        const char *cnpj;
        int empresa;
        const char *erro;
    } casos[] = {
        {"", 1, nullptr},
        {"11111111000272", 2, nullptr},
        {"11.111.111/0002-72", 2, nullptr},
        {"11.111.111/0001-91", 1, nullptr},
        {"11.111.111/0003-53", 0, "Linha 2, campo \"CNPJ da filial:\": filial não encontrada ou não selecionada \"11.111.111/0003-53\"."},
        {"22.222.222/0001-30", 0, "Linha 2, campo \"CNPJ da filial:\": filial não encontrada ou não selecionada \"22.222.222/0001-30\"."},
        {"123", 0, "Linha 2, campo \"CNPJ da filial:\": filial não encontrada ou não selecionada \"123\"."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cnpj);
        RegistroImportado g = registro(2, "10/03/2026", "11", "20", "1");
        g.filial = QString::fromUtf8(c.cnpj);
        // A branch that can't be used stops the reading instead of going to the review; the 0 in
        // those rows of the table is never compared.
        if (c.erro) {
            EXPECT_EQ(falha({g}, p), QString::fromUtf8(c.erro));
        } else {
            auto r = resolve({g}, p);
            EXPECT_EQ(r.lancamentos->FN("bdCODEMP").AsInteger(), c.empresa);
        }
    }
    // Without a selection every branch of the company receives.
    RegistroImportado g = registro(2, "10/03/2026", "11", "20", "1");
    g.filial = QStringLiteral("11111111000353");
    EXPECT_EQ(resolve({g}).lancamentos->FN("bdCODEMP").AsInteger(), 3);
}

// Splits belong to one side of the entry. The test goes through the choice of that side, the
// amounts worked out from percentages, and the faults, which stop the reading.
TEST_P(ImportacaoResolucao, RateiosVaoAoLadoDeResultadoEOUltimoLevaOResto)
{
    // Each split carries its own line number, since most of the faults below name the split's line
    // and not the entry's.
    auto rateio = [](qint64 linha, const char *centro, const char *perc, const char *valor) {
        RateioImportado r;
        r.linha = linha;
        r.identificador = QStringLiteral("1");
        r.centro = QString::fromUtf8(centro);
        r.rateio = QString::fromUtf8(perc);
        r.valor = QString::fromUtf8(valor);
        return r;
    };
    // Accounts 20 and 21 are the income-statement ones of the chart. The credit gets the splits
    // when it alone is such an account, or when there is no debit at all; the other combinations
    // fall to the debit.
    const struct {
        const char *debito, *credito;
        int lado;
    } lados[] = {{"11", "20", 1},   // only the credit is an income-statement account
                 {"21", "11", 0},   // only the debit
                 {"21", "20", 0},   // both: the debit
                 {"11", "12", 0},   // neither: the debit
                 {"", "12", 1}};    // neither and no debit: the credit
    for (const auto &c : lados) {
        SCOPED_TRACE(std::string(c.debito) + "/" + c.credito);
        RegistroImportado g = registro(1, "10/03/2026", c.debito, c.credito, "100,00");
        // Centres are given once by code ("5") and once by classification ("1.02", which is centre
        // 6). With 60 and 40,00 they use up the entry's 100,00 exactly.
        g.rateios = {rateio(2, "5", "", "60"), rateio(3, "1.02", "", "40,00")};
        auto r = resolve({g});
        ASSERT_EQ(r.rateios->RecordCount(), 2);
        r.rateios->First();
        EXPECT_EQ(r.rateios->FN("BDDEBCRE").AsInteger(), c.lado);
        EXPECT_EQ(r.rateios->FN("BDCODTPCC").AsInteger(), 5);
        EXPECT_EQ(r.rateios->FN("BDCODCENTRO").AsInteger(), 1);
        EXPECT_EQ(r.rateios->FN("bdCHAVE").AsInteger(), 1);
        r.rateios->Next();
        EXPECT_EQ(r.rateios->FN("BDCODTPCC").AsInteger(), 6);
        EXPECT_EQ(r.rateios->FN("BDVALOR").AsCurrency().raw(), 400000);
        // The file gave only the value, so the percentage is worked out from the entry: 40 of 100
        // is 40%.
        EXPECT_DOUBLE_EQ(r.rateios->FN("BDPERCENTUAL").AsFloat(), 40.0);
    }

    // Thirds of 100,00: 33,33 + 33,33 + 33,34.
    RegistroImportado g = registro(1, "10/03/2026", "21", "11", "100,00");
    // Both decimal comma and point are accepted in percentages. Each share alone would round to
    // 33,33 and the three would add up to 99,99, so the last one takes what is left: 100,00 −
    // 66,66 = 33,34.
    g.rateios = {rateio(2, "5", "33,3333333", ""), rateio(3, "6", "33.3333333", ""), rateio(4, "1.01", "33,3333334", "")};
    auto r = resolve({g});
    std::vector<qint64> valores;
    for (r.rateios->First(); !r.rateios->EOF(); r.rateios->Next())
        valores.push_back(r.rateios->FN("BDVALOR").AsCurrency().raw());
    EXPECT_EQ(valores, (std::vector<qint64>{333300, 333300, 333400}));

    // Faults of the splits stop the reading, naming their line.
    const struct {
        std::vector<RateioImportado> rateios;
        const char *erro;
    } falhas[] = {
        {{rateio(7, "99", "", "10")}, "Linha 7, campo \"Centro de Custo:\": centro de custo \"99\" não encontrado no plano de centros de custo 1."},
        {{rateio(7, "1", "", "10")}, "Linha 7, campo \"Centro de Custo:\": centro de custo \"1\" não encontrado no plano de centros de custo 1."},
        {{rateio(7, "", "", "10")}, "Linha 7, campo \"Centro de Custo:\": centro de custo não informado."},
        {{rateio(7, "5", "", "")}, "Linha 7, campo \"Rateio:\": informe o valor ou o percentual do rateio."},
        {{rateio(7, "5", "abc", "")}, "Linha 7, campo \"Rateio:\": percentual inválido \"abc\"."},
        {{rateio(7, "5", "", "10,001")}, "Linha 7, campo \"Valor:\": valor inválido \"10,001\"."},
        {{rateio(7, "5", "", "60"), rateio(8, "6", "", "40,01")},
         "Linha 1: a soma dos rateios (100,01) ultrapassa o valor do lançamento (100,00)."},
    };
    for (const auto &f : falhas) {
        SCOPED_TRACE(f.erro);
        RegistroImportado h = registro(1, "10/03/2026", "21", "11", "100,00");
        h.rateios = f.rateios;
        EXPECT_EQ(falha({h}), QString::fromUtf8(f.erro));
    }
}

// Both limits belong to the period: 01/03 and 31/03 are imported, while the days just outside
// aren't.
TEST_P(ImportacaoResolucao, PeriodoDeixaDeForaAsLinhasComInformacao)
{
    ParametrosResolucao p;
    p.dataInicial = QDate(2026, 3, 1);
    p.dataFinal = QDate(2026, 3, 31);
    auto r = resolve({registro(1, "28/02/2026", "11", "20", "1"), registro(2, "01/03/2026", "11", "20", "2"),
                      registro(3, "31/03/2026", "11", "20", "3"), registro(4, "01/04/2026", "xx", "20", "abc")},
                     p);
    EXPECT_EQ(r.lancamentos->RecordCount(), 2);
    ASSERT_EQ(r.resultado.naoImportadas.size(), 2u);
    EXPECT_EQ(r.resultado.naoImportadas[0].registro.linha, 1);
    EXPECT_EQ(r.resultado.naoImportadas[1].motivo,
              QStringLiteral("Linha 4: data 01/04/2026 fora do período informado; a linha não foi importada."));
    ASSERT_EQ(r.resultado.achados.size(), 2u);
    // Type 2 is information. These findings therefore don't appear in erros(), which collects type
    // 0 only.
    EXPECT_EQ(r.resultado.achados[0].tipo, 2);
    EXPECT_TRUE(r.erros().isEmpty());
}

// One spreadsheet row can yield several entries: its own, then one for each extra value that isn't
// zero, with accounts and history taken from the preparation of the company's online plan.
TEST_P(ImportacaoResolucao, ValoresAdicionaisDaPlanilhaPelaPreparacao)
{
    RegistroImportado g = registro(3, "10/03/2026", "12", "20", "100");
    g.participanteDebito = QStringLiteral("ALFA");
    g.documento = QStringLiteral("NF 1");
    g.multa = QStringLiteral("2,50");
    g.juros = QStringLiteral("0");
    // The index counts from 0, so position 4 is the fifth value, which uses the BDV5 columns of
    // the preparation.
    g.valoresAdicionais[4] = QStringLiteral("1");
    ParametrosResolucao p;
    p.planilha = true;

    // No preparation for the online plan 7: the line is refused.
    EXPECT_EQ(falha({g}, p), QStringLiteral("Linha 3: Preparação para importação via planilha eletrônica não encontrada "
                                            "para o plano de contabilização 7."));
    // A preparation without the accounts of the value used: refused too.
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_PREPARACAO_IMP_PLANILHA (BDCODPLANOONLINE, BDMULTADEB, BDMULTACRED, "
                                     "BDMULTAHIST) VALUES (7, 12, 20, 1)"));
    // The fine now has its accounts but the fifth value has none, and that is enough to refuse the
    // line with the same message as having no preparation.
    EXPECT_EQ(falha({g}, p), QStringLiteral("Linha 3: Preparação para importação via planilha eletrônica não encontrada "
                                            "para o plano de contabilização 7."));

    // No condition is needed, as the table holds just the row inserted above.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_PREPARACAO_IMP_PLANILHA SET BDV5DEB = 11, BDV5CRED = 21, BDV5HIST = 2"));
    auto r = resolve({g}, p);
    ASSERT_EQ(r.lancamentos->RecordCount(), 3);   // the entry, the fine, the fifth value; the zero interest is none
    ClientDataSet &l = *r.lancamentos;
    l.Next();
    EXPECT_EQ(l.FN("bdDEBITO").AsInteger(), 12);
    EXPECT_EQ(l.FN("bdCREDITO").AsInteger(), 20);
    // The participant is carried over from the row only where the preparation's account takes one:
    // account 12 does here, while account 11 of the next entry doesn't and stays null.
    EXPECT_EQ(l.FN("bdCODTERCEIROD").AsInteger(), 1);   // the row's participant, the account takes one
    EXPECT_EQ(l.FN("bdCODTPHI").AsInteger(), 1);
    // In ten-thousandths, 2,50 is 25000.
    EXPECT_EQ(l.FN("bdVALOR").AsCurrency().raw(), 25000);
    EXPECT_EQ(l.FN("bdDCTO").AsString(), QStringLiteral("NF 1"));
    l.Next();
    EXPECT_EQ(l.FN("bdDEBITO").AsInteger(), 11);
    EXPECT_TRUE(l.FN("bdCODTERCEIROD").IsNull());
    // Account 21 takes participants but the row names none for the credit; this raises no error,
    // as the last check of errors confirms.
    EXPECT_EQ(l.FN("bdCREDITO").AsInteger(), 21);
    EXPECT_EQ(l.FN("bdCODTPHI").AsInteger(), 2);
    EXPECT_EQ(l.FN("bdCHAVE").AsInteger(), 3);
    EXPECT_TRUE(r.erros().isEmpty());

    // Text rows carry no extra values: nothing is asked of the preparation.
    p.planilha = false;
    // The record still carries its fine and fifth value, so the single entry shows that the
    // planilha flag decides, not the contents.
    EXPECT_EQ(resolve({g}, p).lancamentos->RecordCount(), 1);
}

// With alterarComplemento, the text of history 2 serves as a template: *DC* gives way to the
// document "123" and the remaining * to the file's complement "cliente A". Without the flag, the
// same record keeps its complement untouched.
TEST_P(ImportacaoResolucao, ComplementoPeloHistoricoComVariavel)
{
    RegistroImportado g = registro(1, "10/03/2026", "11", "20", "5");
    g.historico = QStringLiteral("2");
    g.documento = QStringLiteral("123");
    g.complemento = QStringLiteral("cliente A");
    RegistroImportado h = g;
    // History 1 is plain "Venda". Replacing the complement by it would lose the file's text, so
    // only histories with a variable rewrite it.
    h.historico = QStringLiteral("1");   // no variable: the file's complement stays
    ParametrosResolucao p;
    p.alterarComplemento = true;
    auto r = resolve({g, h}, p);
    EXPECT_EQ(r.lancamentos->FN("bdCOMPL").AsString(), QStringLiteral("Recebimento da nota 123 cliente A"));
    r.lancamentos->Next();
    EXPECT_EQ(r.lancamentos->FN("bdCOMPL").AsString(), QStringLiteral("cliente A"));
    p.alterarComplemento = false;
    EXPECT_EQ(resolve({g}, p).lancamentos->FN("bdCOMPL").AsString(), QStringLiteral("cliente A"));
}

TEST_P(ImportacaoResolucao, TextoMaiorQueAColunaParaALeitura)
{
    RegistroImportado g = registro(8, "10/03/2026", "11", "20", "5");
    // One character more than the 20 the column holds. The text is refused rather than cut, so
    // nothing is lost silently.
    g.lote = QString(21, QLatin1Char('x'));
    EXPECT_EQ(falha({g}), QStringLiteral("Linha 8, campo \"Lote:\": o texto tem mais de 20 caracteres."));
    // A credit made of a space counts as empty. One side may be missing, but not both, and the
    // fault is reported under the debit field.
    RegistroImportado h = registro(9, "10/03/2026", "", " ", "5");
    EXPECT_EQ(falha({h}), QStringLiteral("Linha 9, campo \"Débito:\": informe a conta débito ou a conta crédito."));
}

namespace {
// Stands in for the migration's handler: it records what it is offered as "line|reason" and
// answers whether it took the line over.
class ImportacaoTrataTeste : public ITrataMigracaoImportacao {
public:
    bool TrataLinhaNaoImportada(const RegistroImportado &r, const QString &motivo) override
    {
        linhas << QStringLiteral("%1|%2").arg(r.linha).arg(motivo);
        // True takes the line out of the review and its errors; false leaves it to be treated as
        // usual.
        return r.linha != 3;   // line 3 is left as an error
    }
    QStringList linhas;
};
} // namespace

TEST_P(ImportacaoResolucao, MigracaoEntregaAsLinhasNaoMapeaveisAoTratador)
{
    ImportacaoTrataTeste trata;
    ParametrosResolucao p;
    p.migracao = true;
    auto r = resolve({registro(1, "10/03/2026", "99", "20", "1"), registro(2, "31/02/2026", "11", "20", "1"),
                      registro(3, "10/03/2026", "11", "98", "1"), registro(4, "10/03/2026", "11", "20", "4")},
                     p, &trata);
    EXPECT_EQ(trata.linhas, (QStringList{QStringLiteral("1|Linha 1: conta débito \"99\" não encontrada no plano de contas 1."),
                                         QStringLiteral("2|Linha 2, campo \"Data:\": data inválida \"31/02/2026\"."),
                                         QStringLiteral("3|Linha 3: conta crédito \"98\" não encontrada no plano de contas 1.")}));
    EXPECT_EQ(r.lancamentos->RecordCount(), 2);   // line 3 (refused by the handler) and line 4
    EXPECT_EQ(r.resultado.naoImportadas.size(), 2u);
    // Only the line the handler declined leaves an error behind.
    EXPECT_EQ(r.erros(), QStringList{QStringLiteral("Linha 3: conta crédito \"98\" não encontrada no plano de contas 1.")});
}

// Every test above runs once per backend, each time on registers freshly inserted by the fixture.
ZORV_ON_EACH_BACKEND(ImportacaoResolucao);
